// One balance change reaching the generator rows of a late Regular game (every
// generator unlocked and owned, every row shown): the rows priced in the changed
// resource recompute their prices, every row re-tests what it can afford.
#include "LateGame.h"
#include "app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "ui/GeneratorsListView.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <random>
#include <string>

namespace {

using Verdalune::Core::GameHandler;
using Verdalune::Core::PersistData;
using Verdalune::Model::ForestResources;

struct LateScreen {
    LateScreen()
        : dir(std::filesystem::temp_directory_path() / ("verdalune-bench-rows-" + std::to_string(std::random_device{}()))),
          app([this] {
              Verdalune::App::ApplicationOptions options;
              options.dataDirectory = dir;
              options.clockStart = Verdalune::Engine::DateTime::FromParts(2026, 3, 10, 12);
              return options;
          }()) {
        if (app.Start()) return;
        app.Boot();
        app.RunFrame(0);
        PersistData& persist = *app.GameContainer()->Resolve<PersistData>();
        persist.GameData = LateGame::Regular();
        persist.GameData.SeenGeneratorCategory.assign(Verdalune::Model::CategoryCount, true);
        game = app.GameContainer()->Resolve<GameHandler>();
        game->RefreshGeneratorHandlers();
        app.RunFixedFrame(); // the rows build themselves
    }
    ~LateScreen() {
        app.Quit();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::filesystem::path dir;
    Verdalune::App::Application app;
    GameHandler* game = nullptr;
};

// The balance moves between two amounts each time; in Max mode every price in
// it moves too (the quantity follows the balance), in x1 mode none does.
void BM_BalanceEventReachesEveryRow(benchmark::State& state) {
    LateScreen screen;
    const auto resource = static_cast<ForestResources>(state.range(0));
    const bool max = state.range(1) != 0;
    if (max) screen.game->BuyCount = GameHandler::BuyType::Max;
    Verdalune::Utils::ResourceDict& balances = screen.app.GameContainer()->Resolve<PersistData>()->GameData.Resources;
    const double high = balances[resource], low = high / 2;
    bool flip = false;
    for (auto _ : state) {
        balances.Set(resource, (flip = !flip) ? low : high);
        screen.game->UpdateBalances(resource);
    }
    int shown = 0;
    for (const auto* row : screen.app.GameContainer()->Resolve<Verdalune::UI::GeneratorsListView>()->GeneratrorPanels())
        shown += row->gameObject().activeInHierarchy() ? 1 : 0;
    state.counters["rows"] = shown;
    state.SetLabel(std::string(Verdalune::Model::ForestResourcesNames[static_cast<std::size_t>(state.range(0))]) +
                   (max ? ", Max" : ", x1"));
}

} // namespace

// Water prices most rows; Resin a few; Acorn one.
BENCHMARK(BM_BalanceEventReachesEveryRow)
    ->ArgsProduct({{static_cast<int>(ForestResources::Water), static_cast<int>(ForestResources::Resin),
                    static_cast<int>(ForestResources::Acorn)},
                   {0, 1}})
    ->Unit(benchmark::kMicrosecond);
