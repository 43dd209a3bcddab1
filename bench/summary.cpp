// The production summary's refresh after one balance change in a late Regular
// game (every generator unlocked and owned, a row for every resource held): the
// changed resource's row shows its figures, then every figure is worked out again.
#include "LateGame.h"
#include "app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "features/summary/SummaryController.h"
#include "ui/LocationsToggler.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <random>
#include <string>

namespace {

using Verdalune::Core::GameHandler;
using Verdalune::Core::PersistData;
using Verdalune::Model::ForestResources;
using Verdalune::UI::SummaryController;

struct LateSummary {
    LateSummary()
        : dir(std::filesystem::temp_directory_path() /
              ("verdalune-bench-summary-" + std::to_string(std::random_device{}()))),
          app([this] {
              Verdalune::App::ApplicationOptions options;
              options.dataDirectory = dir;
              options.clockStart = Verdalune::Engine::DateTime::FromParts(2026, 3, 10, 12);
              return options;
          }()) {
        if (app.Start()) return;
        app.Boot();
        app.RunFrame(0);
        Verdalune::Engine::Container& c = *app.GameContainer();
        c.Resolve<PersistData>()->GameData = LateGame::Regular();
        c.Resolve<GameHandler>()->RefreshGeneratorHandlers();
        app.RunFixedFrame();
        c.Resolve<Verdalune::UI::LocationsToggler>()->DisplayPanel(Verdalune::Model::Panels::Summary);
        app.RunFixedFrame(); // the rows build themselves
        summary = c.Resolve<SummaryController>();
    }
    ~LateSummary() {
        app.Quit();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::filesystem::path dir;
    Verdalune::App::Application app;
    SummaryController* summary = nullptr;
};

// The balance moves between two amounts each time, as a generator's credit would move it.
void BM_SummaryRefreshAfterABalanceEvent(benchmark::State& state) {
    LateSummary late;
    const auto resource = static_cast<ForestResources>(state.range(0));
    Verdalune::Utils::ResourceDict& balances =
        late.app.GameContainer()->Resolve<PersistData>()->GameData.Resources;
    const double high = balances[resource], low = high / 2;
    bool flip = false;
    for (auto _ : state) {
        balances.Set(resource, (flip = !flip) ? low : high);
        late.summary->BalancesUpdated(resource);
    }
    int shown = 0;
    for (int i = 0; i < Verdalune::Model::ForestResourcesCount; ++i)
        if (const auto* row = late.summary->Row(static_cast<ForestResources>(i)))
            shown += row->gameObject().activeInHierarchy() ? 1 : 0;
    state.counters["rows"] = static_cast<double>(late.summary->RowCount());
    state.counters["shown"] = shown;
    state.SetLabel(std::string(Verdalune::Model::ForestResourcesNames[static_cast<std::size_t>(state.range(0))]));
}

} // namespace

// Water has many producers; Root is owned, produced by nothing.
BENCHMARK(BM_SummaryRefreshAfterABalanceEvent)
    ->Arg(static_cast<int>(ForestResources::Water))
    ->Arg(static_cast<int>(ForestResources::Root))
    ->Unit(benchmark::kMicrosecond);
