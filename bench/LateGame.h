#pragma once
// Game states for the timer benchmarks: a late Regular game with every
// generator unlocked and owned, and the hardest state for the exact replay.

#include "app/Application.h"
#include "content/ForestDefinition.h"
#include "content/GeneratorsDefinition.h"
#include "economy/GameHandler.h"
#include "economy/GeneratorHandler.h"
#include "engine/di/Container.h"
#include "model/GameData.h"
#include "persistence/PersistData.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace LateGame {

using Verdalune::Model::ForestResources;
using Verdalune::Model::ForestType;
using Verdalune::Model::GameData;

inline GameData Regular() {
    GameData d;
    d.CurrentForest = Verdalune::Core::ForestDefinition::GetForestModelFromType(ForestType::Regular);
    d.Generators = Verdalune::Core::GeneratorsDefinition::PrepareGenerators(ForestType::Regular);
    int i = 0;
    for (auto& g : d.Generators) {
        g.Unlocked = true;
        if (!g.Clicker()) d.Resources.Set(g.Resource, 40.0 + 15.0 * i);
        ++i;
    }
    using R = ForestResources;
    for (auto [r, v] : {std::pair{R::Water, 2.5e9},
                        {R::Energy, 7.5e8},
                        {R::Leaf, 3e6},
                        {R::Resin, 4e5},
                        {R::ForestEssence, 2e4},
                        {R::Soil, 6e6},
                        {R::Seed, 3e5},
                        {R::Sapling, 120.0},
                        {R::Acorn, 8e3},
                        {R::Fruit, 12.0},
                        {R::Boar, 7.0},
                        {R::Movement, 2e3}})
        d.Resources.Set(r, v);
    d.TemporaryProductionUpgrades[R::Root] = 1.5;
    d.TemporaryProductionUpgrades[R::Cone] = 2.0;
    d.ResetUpgrades.emplace();
    d.ResetUpgrades->PermanentProductionBoost[R::Leaf] = 0.25f;
    return d;
}

// Inexact incomes (float modifiers) on balances that start tiny, so every
// balance crosses all the binades a year of jobs can reach; a consumer that
// runs short late; and many unlock rules on produced balances along the way.
inline GameData Worst(double absenceSeconds) {
    GameData d = Regular();
    using R = ForestResources;
    for (auto& g : d.Generators) {
        for (const auto& p : g.Profits) {
            d.CurrentForest->IncomeModifier[p.Resource] = 0.7f;
            d.Resources.Set(p.Resource, 1e-3);
        }
        d.TemporaryProductionUpgrades[g.Resource] = 1.3;
        d.ResetUpgrades->PermanentProductionBoost[g.Resource] = 0.1f;
        if (!g.Clicker()) d.Resources.Set(g.Resource, 37.0);
    }
    // PlanterAnt consumes 1 Seed and 50 Soil per unit and job (times its
    // modifiers); leave it enough for all but the last thousand jobs.
    // Nothing else makes seeds here.
    d.Resources.Set(R::Cone, 0.0);
    auto& planter = *d.FindGenerator(R::PlanterAnt);
    const double jobs = std::floor(absenceSeconds / planter.TimerInSeconds);
    const double perJob = 37.0 * (1.3 + static_cast<double>(0.1f)) * static_cast<double>(0.7f);
    d.Resources.Set(R::Seed, perJob * (jobs - 1000.0));
    d.Resources.Set(R::Soil, 50.0 * perJob * (jobs - 1000.0) + 1e9);
    // Forty rules per generator on its produced balances, spread over the range.
    for (auto& g : d.Generators) {
        if (g.Profits.empty()) continue;
        std::vector<Verdalune::UnlockModel> rules = g.Unlocks.value_or(std::vector<Verdalune::UnlockModel>{});
        for (int k = 0; k < 40; ++k) {
            const auto& line = g.Profits[static_cast<std::size_t>(k) % g.Profits.size()];
            const double reach = std::fabs(line.Amount) * 37.0 * jobs;
            const double at = line.Amount > 0 ? reach * std::pow(2.0, -k * 0.6)
                                              : d.Resources.Get(line.Resource) * (k / 40.0);
            rules.push_back({d.Generators[static_cast<std::size_t>(k) % d.Generators.size()].Resource,
                             Verdalune::Utils::OrderedMap<R, double>{{line.Resource, at}}});
        }
        g.Unlocks = rules;
    }
    for (auto& g : d.Generators)
        g.Unlocked = g.Resource == R::Water;
    return d;
}

// A state with its generator timers, outside any scene.
struct Game {
    explicit Game(const GameData& start) : gameHandler(persist) {
        persist.GameData = start;
        for (auto& g : persist.GameData.Generators) {
            if (!g.WorksIn(persist.GameData.CurrentForest->Type)) continue;
            handlers.push_back(std::make_unique<Verdalune::Core::GeneratorHandler>(gameHandler, persist));
            handlers.back()->SetGenerator(&g);
        }
    }
    void Away(float seconds) {
        for (auto& g : persist.GameData.Generators)
            g.IdleTime = seconds;
    }
    // What a return from the background does: every handler replays, in order.
    void Return() {
        for (auto& h : handlers)
            h->StartGeneratorTimer(false);
    }

    Verdalune::Core::PersistData persist;
    Verdalune::Core::GameHandler gameHandler;
    std::vector<std::unique_ptr<Verdalune::Core::GeneratorHandler>> handlers;
};

// The composed game on a late state: booted in a directory of its own, the
// state replaced, the timers bound to it and one frame run (the screens build
// themselves). The directory goes with it.
struct Screen {
    Screen(const std::string& name, GameData state)
        : dir(std::filesystem::temp_directory_path() /
              ("verdalune-bench-" + name + "-" + std::to_string(std::random_device{}()))),
          app([this] {
              Verdalune::App::ApplicationOptions options;
              options.dataDirectory = dir;
              options.clockStart = Verdalune::Engine::DateTime::FromParts(2026, 3, 10, 12);
              return options;
          }()) {
        if (app.Start()) return;
        app.Boot();
        app.RunFrame(0);
        app.GameContainer()->Resolve<Verdalune::Core::PersistData>()->GameData = std::move(state);
        game = app.GameContainer()->Resolve<Verdalune::Core::GameHandler>();
        game->RefreshGeneratorHandlers();
        app.RunFixedFrame();
    }
    ~Screen() {
        app.Quit();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    template <class T> T* Get() { return app.GameContainer()->Resolve<T>(); }
    Verdalune::Utils::ResourceDict& Balances() { return Get<Verdalune::Core::PersistData>()->GameData.Resources; }

    std::filesystem::path dir;
    Verdalune::App::Application app;
    Verdalune::Core::GameHandler* game = nullptr;
};

} // namespace LateGame
