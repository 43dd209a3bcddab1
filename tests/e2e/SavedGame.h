#pragma once
// A game already played, written as the save of a data directory before a
// session starts on it: the tests that need a late game begin there instead of
// playing hours of taps.

#include "GameSession.h"
#include "content/ForestDefinition.h"
#include "content/GeneratorsDefinition.h"
#include "engine/core/DateTime.h"
#include "engine/io/DataDirectory.h"
#include "model/GameData.h"
#include "persistence/PersistData.h"
#include "persistence/SaveMapping.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace Verdalune::Testing {

inline Engine::DateTime SessionStart() { return Engine::DateTime(SessionClockStart, Engine::DateTimeKind::Local); }

// Writes `data` as the save of `dataDir`, dated when the sessions' clocks start.
inline void WriteSave(const std::filesystem::path& dataDir, const Model::GameData& data) {
    const Engine::Clock clock(SessionStart());
    const Engine::DataDirectory directory(dataDir);
    ASSERT_TRUE(directory.Ensure());
    Core::PersistData persist(clock, directory);
    persist.Awake();
    persist.GameData = data;
    persist.Save();
    ASSERT_FALSE(persist.LastSaveError().has_value()) << *persist.LastSaveError();
}

// A late game of a forest (Regular unless told): every generator unlocked,
// `owned` units of each, `water` drops.
inline Model::GameData LateGame(double owned, double water, Model::ForestType forest = Model::ForestType::Regular) {
    Model::GameData d = Core::SaveMapping::CreateDefaultGameData(SessionStart());
    if (forest != Model::ForestType::Regular) {
        d.CurrentForest = Core::ForestDefinition::GetForestModelFromType(forest);
        d.Generators = Core::GeneratorsDefinition::PrepareGenerators(forest);
    }
    for (Model::Generator& g : d.Generators) {
        g.Unlocked = true;
        d.Resources.Set(g.Resource, g.Clicker() ? 0.0 : owned);
    }
    d.Resources.Set(Model::ForestResources::Water, water);
    return d;
}

// A balance in the protocol's state (0 when it has none).
inline double Balance(const nlohmann::json& state, const std::string& resource) {
    for (const nlohmann::json& r : state["resources"])
        if (r[0] == resource) return r[1].get<double>();
    return 0;
}

} // namespace Verdalune::Testing
