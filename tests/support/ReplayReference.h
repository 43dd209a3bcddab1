#pragma once
// The plain replay of an absence, job by job, each job announced as in live
// play. The exact replay of the generator handler must match it bit for bit.

#include "economy/GameHandler.h"
#include "economy/ReplayMath.h"
#include "model/Generator.h"
#include "model/ResourceDict.h"
#include "persistence/PersistData.h"

#include <cstdint>

namespace ReplayReference {

// One job of a continuous generator, as the timer does it.
inline void Job(Verdalune::Core::GameHandler& gameHandler, Verdalune::Model::GameData& data,
                Verdalune::Model::Generator& g) {
    const double count = g.Clicker() ? 1.0 : data.Resources.Get(g.Resource);
    gameHandler.AddToBalance(g.Profits, count, data.GeneratorModifier(g.Resource));
    gameHandler.CheckUnlocks(g.Unlocks);
}

// Replays the generator's IdleTime; returns whether its timer would run after.
inline bool SimulateIdle(Verdalune::Core::GameHandler& gameHandler, Verdalune::Core::PersistData& persist,
                         Verdalune::Model::Generator& g, Verdalune::Utils::ResourceDict& incomeFromIdle) {
    Verdalune::Model::GameData& data = persist.GameData;
    if (g.IdleTime < g.TimerInSeconds) {
        g.TimerCurrent = g.IdleTime;
        g.IdleTime = 0.0f;
        return true;
    }
    if (g.Clicker()) {
        Job(gameHandler, data, g);
        g.IdleTime = 0.0f;
        g.TimerCurrent = 0.0f;
        return false;
    }
    Verdalune::Utils::ResourceDict before;
    for (const auto& p : g.Profits) {
        incomeFromIdle.Set(p.Resource, data.Resources.Get(p.Resource));
        before.Set(p.Resource, data.Resources.Get(p.Resource));
    }
    const std::uint64_t jobs = Verdalune::Core::ReplayMath::WholeJobs(g.IdleTime, g.TimerInSeconds);
    for (std::uint64_t k = 0; k < jobs; ++k)
        Job(gameHandler, data, g);
    for (const auto& p : g.Profits)
        incomeFromIdle.Set(p.Resource, data.Resources.Get(p.Resource) - before.Get(p.Resource));
    g.IdleTime = 0.0f;
    g.TimerCurrent = 0.0f;
    return true;
}

} // namespace ReplayReference
