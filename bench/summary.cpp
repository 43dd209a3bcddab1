// The production summary's refresh after one balance change in a late Regular
// game (every generator unlocked and owned, a row for every resource held): the
// changed resource's row shows its figures, then every figure is worked out again.
#include "LateGame.h"
#include "engine/core/GameObject.h"
#include "features/summary/SummaryController.h"
#include "ui/LocationsToggler.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using Verdalune::Model::ForestResources;
using Verdalune::UI::SummaryController;

// The balance moves between two amounts each time, as a generator's credit would move it.
void BM_SummaryRefreshAfterABalanceEvent(benchmark::State& state) {
    LateGame::Screen late("summary", LateGame::Regular());
    late.Get<Verdalune::UI::LocationsToggler>()->DisplayPanel(Verdalune::Model::Panels::Summary);
    late.app.RunFixedFrame(); // the rows build themselves
    SummaryController& summary = *late.Get<SummaryController>();
    const auto resource = static_cast<ForestResources>(state.range(0));
    Verdalune::Utils::ResourceDict& balances = late.Balances();
    const double high = balances[resource], low = high / 2;
    bool flip = false;
    for (auto _ : state) {
        balances.Set(resource, (flip = !flip) ? low : high);
        summary.BalancesUpdated(resource);
    }
    int shown = 0;
    for (int i = 0; i < Verdalune::Model::ForestResourcesCount; ++i)
        if (const auto* row = summary.Row(static_cast<ForestResources>(i)))
            shown += row->gameObject().activeInHierarchy() ? 1 : 0;
    state.counters["rows"] = static_cast<double>(summary.RowCount());
    state.counters["shown"] = shown;
    state.SetLabel(std::string(Verdalune::Model::ForestResourcesNames[static_cast<std::size_t>(state.range(0))]));
}

} // namespace

// Water has many producers; Root is owned, produced by nothing.
BENCHMARK(BM_SummaryRefreshAfterABalanceEvent)
    ->Arg(static_cast<int>(ForestResources::Water))
    ->Arg(static_cast<int>(ForestResources::Root))
    ->Unit(benchmark::kMicrosecond);
