#pragma once
// The save record and the game state, mapped both ways with no file and no
// clock: the record a save writes (ToRecord) and the game a load builds from a
// record (FromRecord). The members the record keeps exactly as the game state
// does are mapped from their lines in SaveFields.h (GameDataMirrors,
// UpgradeMirrors); the others, which the state keeps in another form, here.

#include "engine/core/DateTime.h"
#include "model/ForestResources.h"
#include "model/GameData.h"
#include "model/Generator.h"
#include "model/IdleIncomeModel.h"
#include "model/WispKnowledgeModel.h"
#include "persistence/SaveModel.h"
#include "utils/OrderedMap.h"
#include "utils/OrderedSet.h"

#include <optional>
#include <vector>

namespace Verdalune::Core::SaveMapping {

// What the record holds beside the game data (PersistData keeps it).
struct Beside {
    bool resetInProgress = false;
    bool forestHealthProgressed = false;
};

// The record of the game `data` and what is kept beside it, dated `stamp`.
Model::SaveModel ToRecord(const Model::GameData& data, Beside beside, Engine::DateTime stamp);

struct Loaded {
    Model::GameData data;
    Beside beside;
    // The offline-income offer, when the time away earns one.
    std::optional<::IdleIncomeModel> idleIncome;
};
// The game a record holds, loaded at `now`: the new game's state wherever the
// record holds nothing, the catalogues of the record's forest, its knowledge
// re-applied, and each generator's time away since the record's stamp to replay.
Loaded FromRecord(const Model::SaveModel& record, Engine::DateTime now);

// The state a new game starts with, dated `now`.
Model::GameData CreateDefaultGameData(Engine::DateTime now);
std::vector<bool> GenerateSeenCategory();
Utils::OrderedMap<Model::ForestType, bool> GenerateSeenForest();
Utils::OrderedMap<Model::ForestType, Utils::OrderedSet<int>> DefaultSeenStory();
Utils::OrderedMap<Model::Panels, bool> DefaultSeenPanels();

// The record's generator states onto `data`'s generators (found by resource),
// each unlocked one given the absence of `secondsAway` to replay (SetTimeAway).
void ReplayTimeAway(Model::GameData& data, const Model::SaveModel& record, float secondsAway);
// What a load gives an unlocked generator to replay: the absence of `elapsed`
// seconds on top of the saved timer, for a clicker only when a run had begun and
// for any other generator only when it has units; its timer is the saved one.
void SetTimeAway(Model::Generator& generator, float savedTimer, double owned, float elapsed);
// The offline-income offer for an absence: none below the minimum, capped at the maximum.
std::optional<::IdleIncomeModel> IdleIncomeOffer(double secondsAway);
// What an unlocked wisp knowledge item does to the game: its production factor,
// limit or speed.
void ApplyWispUpgrade(Model::GameData& data, const Model::WispKnowledgeModel& item);

} // namespace Verdalune::Core::SaveMapping
