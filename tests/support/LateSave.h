#pragma once
// A save of a late game in the Regular forest, written into a data directory
// before the game starts there: the forest's health tasks and travel
// requirements within reach, the Forest Health and Travel panels unlocked.
//
//   Testing::WriteLateRegularSave(dir.path(), Testing::TestClockStart());
//   Testing::TestGame game(Testing::TestGame::Setup{.dataDirectory = dir.path()});

#include "engine/core/DateTime.h"
#include "engine/io/DataDirectory.h"
#include "model/ForestResources.h"
#include "model/GameData.h"
#include "persistence/PersistData.h"
#include "persistence/SaveMapping.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace Verdalune::Testing {

struct LateRegularBalances {
    double forestPatch = 10, sapling = 500, boar = 100, acorn = 3000, oak = 25, movement = 8000;
};

// Stamped `now`, so a game started at that time has been away for no time.
inline void WriteLateRegularSave(const std::filesystem::path& dataDirectory, Engine::DateTime now,
                                 const LateRegularBalances& held = {},
                                 const std::function<void(Core::PersistData&)>& change = {}) {
    using Model::ForestResources;
    Engine::Clock clock{now};
    Engine::DataDirectory directory{dataDirectory};
    ASSERT_FALSE(directory.Lock()) << "the data directory is in use";
    Core::PersistData persist(clock, directory);
    persist.Awake();
    persist.WhenInjected();
    persist.GameData = Core::SaveMapping::CreateDefaultGameData(now);
    Utils::ResourceDict& r = persist.GameData.Resources;
    r.Set(ForestResources::Water, 250000);
    r.Set(ForestResources::ForestPatch, held.forestPatch);
    r.Set(ForestResources::Sapling, held.sapling);
    r.Set(ForestResources::Boar, held.boar);
    r.Set(ForestResources::Acorn, held.acorn);
    r.Set(ForestResources::Oak, held.oak);
    r.Set(ForestResources::Movement, held.movement);
    r.Set(ForestResources::ResetKnowledge, 1);
    for (Model::Panels panel : {Model::Panels::ForestHealth, Model::Panels::Travel})
        persist.GameData.SeenPanels.Set(panel, true);
    for (Model::Generator& g : persist.GameData.Generators)
        if (r.Get(g.Resource) > 0) g.Unlocked = true;
    if (change) change(persist);
    persist.Save();
    ASSERT_FALSE(persist.LastSaveError()) << *persist.LastSaveError();
}

} // namespace Verdalune::Testing
