/*
 * Turns the running game's state into the record that is saved, and a saved record back into a
 * state. Plain members are copied both ways through tables of member pointers; forests,
 * generators, knowledge and the task are saved as ids and small values, and their full models are
 * built again from the content definitions. Loading lays the record over a fresh default state, so
 * what the record lacks keeps its default. The order on loading matters: the forest's generators
 * are prepared first, then get their saved timers and time away, and only then the upgrades of
 * unlocked knowledge.
 */
#include "persistence/SaveMapping.h"

#include "content/ForestDefinition.h"
#include "content/GeneratorsDefinition.h"
#include "content/TasksDefinition.h"
#include "content/WispKnowledgeDefinition.h"
#include "engine/core/Log.h"
#include "model/Consts.h"
#include "persistence/SaveFields.h"
#include "utils/EnumArray.h"

#include <cstddef>
#include <tuple>
#include <utility>

namespace Verdalune::Core::SaveMapping {

using Model::ForestResources;
using Model::ForestType;
using Model::GameData;
using Model::Panels;
using Model::SaveModel;
using Model::UpgradeType;
using SaveFormat::Reading;

namespace {

// A mirrored member (SaveFields.h) written from the game state ...
template <class T>
void Write(T& saved, const T& kept) {
    saved = kept;
}
// Chosen where the record's member is optional. It is set whatever the value, so a written member
// can be told from one the record never had, which reading skips.
template <class T>
void Write(std::optional<T>& saved, const T& kept) {
    saved = kept;
}
// ... per-resource slots as the dictionary of those above 0.
template <class V>
void Write(std::optional<Utils::OrderedMap<ForestResources, V>>& saved,
           const Utils::EnumArray<V, ForestResources>& kept) {
    // A slot at 0 leaves no entry: slots of 0, 2 and 0 give a dictionary with one entry, and all
    // zeros give a dictionary that is set but empty. Reading touches only the slots that have an
    // entry.
    Utils::OrderedMap<ForestResources, V> slots;
    for (int r = 0; r < Model::ForestResourcesCount; ++r) {
        const auto resource = static_cast<ForestResources>(r);
        if (kept[resource] > V{0}) slots.Set(resource, kept[resource]);
    }
    saved = std::move(slots);
}

// ... and read back into it.
template <Reading How, class T>
void Read(T& kept, const T& saved) {
    kept = saved;
}
template <Reading How, class T>
void Read(T& kept, const std::optional<T>& saved) {
    // An absent member leaves the default already in `kept`.
    if (!saved) return;
    // The test must be resolved at compile time: Empty() is compiled only for members marked
    // UnlessEmpty, so T may otherwise be a type without it.
    if constexpr (How == Reading::UnlessEmpty) {
        if (saved->Empty()) return;
    }
    // Merges instead of replacing: with {A: true, B: false} kept and {B: true} saved, A stays
    // true. Plain assignment would drop the keys the save does not know.
    if constexpr (How == Reading::EachEntry) {
        for (const auto& [key, value] : *saved) kept.Set(key, value);
    } else {
        kept = *saved;
    }
}
template <Reading How, class V>
void Read(Utils::EnumArray<V, ForestResources>& kept,
          const std::optional<Utils::OrderedMap<ForestResources, V>>& saved) {
    if (!saved) return;
    for (const auto& [resource, value] : *saved) kept[resource] = value;
}

// Every mirror of a table, written from `kept` into the record or read back.
template <class Table, class Kept>
void WriteMirrors(const Table& table, SaveModel& record, const Kept& kept) {
    // Each mirror pairs a member pointer into the record with one into the game state; the types
    // of the two members pick the Write overload. The fold runs through the table in order.
    std::apply([&](auto... mirror) { (Write(record.*mirror.saved, kept.*mirror.kept), ...); }, table);
}
template <class Table, class Kept>
void ReadMirrors(const Table& table, const SaveModel& record, Kept& kept) {
    const auto read = [&](auto mirror) {
        // `how` is read from the mirror's type, not its value, because a function parameter cannot
        // serve as a template argument.
        constexpr Reading how = decltype(mirror)::how;
        // Members that count only during a migration keep their defaults when the record was not
        // saved in one.
        if (how == Reading::InMigration && !record.resetInProgress) return;
        Read<how>(kept.*mirror.kept, record.*mirror.saved);
    };
    std::apply([&](auto... mirror) { (read(mirror), ...); }, table);
}

// The flags carry no ids, only positions, so loading relies on the forest's definition listing its
// requirements in the same order. Without a current forest the list is empty and the save still
// goes ahead.
std::vector<bool> BoughtTravelRequirements(const GameData& data) {
    std::vector<bool> out;
    if (!data.CurrentForest) {
        Engine::Log::Error("Collecting travel requirements: there is no current forest");
        return out;
    }
    for (const Model::TravelRequirement& t : data.CurrentForest->TravelRequirement) out.push_back(t.Bought);
    return out;
}

// Only the id and the starting amount are saved; the task itself is looked up among those of the
// saved forest. An id of 0 or below, such as the -1 ToRecord writes for no task, gives none, and
// so does an id that forest does not have.
std::optional<Model::TaskState> SavedTask(const SaveModel& record) {
    if (record.taskId <= 0) return std::nullopt;
    if (record.taskId == Model::TaskState::FinishedTaskId) return Model::TaskState::FinishedTask();
    for (const Model::TaskModel& task : TasksDefinition::PrepareTasks(record.CurrentForest))
        if (task.id == record.taskId) return Model::TaskState{task, record.taskInitialValue};
    return std::nullopt;
}

} // namespace

SaveModel ToRecord(const GameData& data, Beside beside, Engine::DateTime stamp) {
    SaveModel m;
    WriteMirrors(SaveFormat::GameDataMirrors, m, data);
    // A state without upgrades is saved with the values of a default UpgradeModel.
    WriteMirrors(SaveFormat::UpgradeMirrors, m, data.ResetUpgrades ? *data.ResetUpgrades : Model::UpgradeModel{});
    m.resources.emplace();
    // Every balance is written, those at 0 too, unlike the per-resource slots.
    for (const auto& [resource, amount] : data.Resources) m.resources->Set(resource, amount);
    m.timeStamp = stamp;
    m.resetInProgress = beside.resetInProgress;
    m.forestHealthProgressed = beside.forestHealthProgressed;
    m.unlockedKnowledge.emplace();
    for (const Model::WispKnowledgeModel& k : data.WispKnowledge)
        if (k.Unlocked) m.unlockedKnowledge->push_back(k.ID);
    m.SavedTravelReq = BoughtTravelRequirements(data);
    // Left unset outside a migration; FromRecord reads the list only under the same flag.
    if (beside.resetInProgress) {
        m.ResetForest.emplace();
        for (const Model::ForestModel& f : data.ResetForests) m.ResetForest->push_back(f.Type);
    }
    m.CurrentForest = data.CurrentForest ? data.CurrentForest->Type : ForestType::Regular;
    m.savedGeneratorsState.emplace();
    for (const Model::Generator& g : data.Generators)
        m.savedGeneratorsState->Set(
            g.Resource, Model::GeneratorSaveModel{g.Unlocked, static_cast<int>(g.State), g.TimerCurrent});
    m.taskId = data.TaskState ? data.TaskState->task.id : -1;
    m.taskInitialValue = data.TaskState ? data.TaskState->initialAmount : 0.0;
    return m;
}

Loaded FromRecord(const SaveModel& record, Engine::DateTime now) {
    // The default state also supplies the UpgradeModel that is dereferenced for the upgrade
    // mirrors below.
    Loaded loaded{CreateDefaultGameData(now), {}, std::nullopt};
    GameData& data = loaded.data;
    data.TimeStamp = record.timeStamp;
    ReadMirrors(SaveFormat::GameDataMirrors, record, data);
    ReadMirrors(SaveFormat::UpgradeMirrors, record, *data.ResetUpgrades);
    // A record with no balances keeps the default ones, the 5 Water of a new game, rather than
    // leaving the player with nothing.
    if (record.resources && !record.resources->Empty()) {
        Utils::ResourceDict balances;
        for (const auto& [resource, amount] : *record.resources) balances.Set(resource, amount);
        data.Resources = std::move(balances);
    }
    data.CurrentForest = ForestDefinition::GetForestModelFromType(record.CurrentForest);
    if (record.SavedTravelReq) {
        auto& requirements = data.CurrentForest->TravelRequirement;
        // Stops at the shorter of the two lists: with 2 saved flags and 3 requirements the third
        // stays as defined, and surplus flags are ignored.
        for (std::size_t i = 0; i < record.SavedTravelReq->size() && i < requirements.size(); ++i)
            requirements[i].Bought = (*record.SavedTravelReq)[i];
    }
    loaded.beside.forestHealthProgressed = record.forestHealthProgressed;

    const double secondsAway = (now - record.timeStamp).TotalSeconds();
    data.Generators = GeneratorsDefinition::PrepareGenerators(record.CurrentForest);
    ReplayTimeAway(data, record, static_cast<float>(secondsAway));

    // Must come after the generators are prepared, since limit and speed upgrades change them in
    // place. Those changes are not in the saved generator state, so they are applied again on each
    // load; an id the definitions lack is passed over.
    data.WispKnowledge = WispKnowledgeDefinition{}.PrepareWispKnowledge(record.CurrentForest);
    if (record.unlockedKnowledge) {
        for (int id : *record.unlockedKnowledge) {
            for (Model::WispKnowledgeModel& k : data.WispKnowledge) {
                if (k.ID != id) continue;
                k.Unlocked = true;
                ApplyWispUpgrade(data, k);
                break;
            }
        }
    }

    loaded.beside.resetInProgress = record.resetInProgress;
    if (record.resetInProgress) {
        data.ResetForests.clear();
        if (record.ResetForest)
            for (ForestType t : *record.ResetForest)
                data.ResetForests.push_back(ForestDefinition::GetForestModelFromType(t));
    }
    loaded.idleIncome = IdleIncomeOffer(secondsAway);
    if (std::optional<Model::TaskState> task = SavedTask(record)) data.TaskState = std::move(task);
    return loaded;
}

// Produces nothing itself: it restores each generator's saved state and notes in IdleTime how long
// it has to catch up. A generator without a saved entry stays as its definition made it.
void ReplayTimeAway(GameData& data, const SaveModel& record, float secondsAway) {
    if (!record.savedGeneratorsState) return;
    for (Model::Generator& g : data.Generators) {
        const Model::GeneratorSaveModel* saved = record.savedGeneratorsState->Find(g.Resource);
        if (!saved) continue;
        g.Unlocked = saved->unlocked;
        // A state the game never wrote reads as the plain one.
        g.State = saved->state >= 0 && saved->state < Model::GeneratorStateCount
                      ? static_cast<Model::GeneratorState>(saved->state)
                      : Model::GeneratorState::Default;
        if (!g.Unlocked) continue;
        // The units owned come from the record, not from `data`, which may hold the default
        // balances; a missing entry counts as 0.
        SetTimeAway(g, saved->timerCurrent, record.resources ? record.resources->GetOr(g.Resource, 0.0) : 0.0,
                    secondsAway);
        const auto category = static_cast<std::size_t>(g.Category);
        if (category < data.SeenGeneratorCategory.size()) data.SeenGeneratorCategory[category] = true;
    }
}

// IdleTime already includes the saved timer: a timer at 3 and 100 seconds away give 103, while
// TimerCurrent stays 3. A clicker whose timer is at 0 gets 0, however long the absence.
void SetTimeAway(Model::Generator& g, float savedTimer, double owned, float elapsed) {
    // A clicker replays only a run it had begun; any other generator only with units.
    if (g.Clicker())
        g.IdleTime = savedTimer <= 0.0f ? 0.0f : savedTimer + elapsed;
    else
        g.IdleTime = owned <= 0.0 ? 0.0f : savedTimer + elapsed;
    g.TimerCurrent = savedTimer;
}

std::optional<::IdleIncomeModel> IdleIncomeOffer(double secondsAway) {
    // An absence of exactly the minimum still earns no offer. Above it, IdleTime is capped at the
    // maximum while AwaySeconds keeps the real length.
    if (secondsAway <= Consts::IdleIncomeMinimumTime) return std::nullopt;
    ::IdleIncomeModel offer;
    offer.IdleTime = secondsAway >= Consts::IdleIncomeMaximumTime ? Consts::IdleIncomeMaximumTime : secondsAway;
    offer.AwaySeconds = secondsAway;
    return offer;
}

// Changes add to what is there, so this must run on freshly prepared generators; a second pass
// would apply each upgrade twice.
void ApplyWispUpgrade(GameData& data, const Model::WispKnowledgeModel& item) {
    if (!item.Upgrade) return;
    const Model::UpgradeOffer& u = *item.Upgrade;
    switch (u.Type) {
    case UpgradeType::PRODUCTION: {
        double& factor = data.TemporaryProductionUpgrades[u.Resource];
        // 0 stands for no boost yet and has to become 1 before multiplying, or the product would
        // stay 0. Boosts of 2 and then 3 give 2, then 6.
        if (factor == 0.0) factor = 1.0;
        factor *= u.Count;
        break;
    }
    case UpgradeType::LIMIT:
        if (Model::Generator* g = data.FindGenerator(u.Resource); g && g->Limit) g->Limit->Amount += u.Count;
        break;
    case UpgradeType::SPEED:
        // Scales the length of a run, so a Count below 1 speeds it up: 0.5 turns 10 seconds into
        // 5.
        if (Model::Generator* g = data.FindGenerator(u.Resource)) g->TimerInSeconds *= u.Count;
        break;
    default:
        break;
    }
}

std::vector<bool> GenerateSeenCategory() {
    std::vector<bool> seen(Model::CategoryCount, false);
    seen[static_cast<int>(Model::Category::None)] = true;
    seen[static_cast<int>(Model::Category::Action)] = true;
    return seen;
}

Utils::OrderedMap<ForestType, bool> GenerateSeenForest() {
    Utils::OrderedMap<ForestType, bool> seen;
    // Every forest type gets an entry first; the Set after the loop then overwrites the one for
    // Regular.
    for (int f = 0; f < Model::ForestTypeCount; ++f) seen.Set(static_cast<ForestType>(f), false);
    seen.Set(ForestType::Regular, true);
    return seen;
}

Utils::OrderedMap<ForestType, Utils::OrderedSet<int>> DefaultSeenStory() {
    Utils::OrderedMap<ForestType, Utils::OrderedSet<int>> seen;
    for (int f = 0; f < Model::ForestTypeCount; ++f) seen.Set(static_cast<ForestType>(f), {});
    return seen;
}

Utils::OrderedMap<Panels, bool> DefaultSeenPanels() {
    Utils::OrderedMap<Panels, bool> seen;
    for (int p = 0; p < Model::PanelsCount; ++p) seen.Set(static_cast<Panels>(p), false);
    seen.Set(Panels::Forest, true);
    return seen;
}

// Generators, knowledge and the current forest are all prepared for Regular and must stay in step.
// FromRecord replaces all three with those of the saved forest.
GameData CreateDefaultGameData(Engine::DateTime now) {
    GameData data(now);
    data.Resources = Utils::ResourceDict();
    data.Resources.Set(ForestResources::Water, 5);
    data.Generators = GeneratorsDefinition::PrepareGenerators(ForestType::Regular);
    data.WispKnowledge = WispKnowledgeDefinition{}.PrepareWispKnowledge(ForestType::Regular);
    data.SeenGeneratorCategory = GenerateSeenCategory();
    data.ResetUpgrades = Model::UpgradeModel{};
    data.SeenForestType = GenerateSeenForest();
    data.StoryProgress = DefaultSeenStory();
    data.SeenPanels = DefaultSeenPanels();
    data.CurrentStory = {};
    data.CurrentForest = ForestDefinition::GetForestModelFromType(ForestType::Regular);
    data.CurrentForestBeginDate = now;
    data.TaskState.reset();
    data.ResetPoints = 0;
    data.ResetsCount = 0;
    return data;
}

} // namespace Verdalune::Core::SaveMapping
