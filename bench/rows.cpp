// One balance change reaching the generator rows of a late Regular game (every
// generator unlocked and owned, every row shown): the rows priced in the changed
// resource recompute their prices, every row re-tests what it can afford.
#include "LateGame.h"
#include "engine/core/GameObject.h"
#include "ui/GeneratorsListView.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using Verdalune::Core::GameHandler;
using Verdalune::Model::ForestResources;
using Verdalune::Model::GameData;

GameData LateWithEveryCategory() {
    GameData data = LateGame::Regular();
    data.SeenGeneratorCategory.assign(Verdalune::Model::CategoryCount, true);
    return data;
}

// The balance moves between two amounts each time; in Max mode every price in
// it moves too (the quantity follows the balance), in x1 mode none does.
void BM_BalanceEventReachesEveryRow(benchmark::State& state) {
    LateGame::Screen screen("rows", LateWithEveryCategory());
    const auto resource = static_cast<ForestResources>(state.range(0));
    const bool max = state.range(1) != 0;
    if (max) screen.game->BuyCount = GameHandler::BuyType::Max;
    Verdalune::Utils::ResourceDict& balances = screen.Balances();
    const double high = balances[resource], low = high / 2;
    bool flip = false;
    for (auto _ : state) {
        balances.Set(resource, (flip = !flip) ? low : high);
        screen.game->UpdateBalances(resource);
    }
    int shown = 0;
    for (const auto* row : screen.Get<Verdalune::UI::GeneratorsListView>()->GeneratrorPanels())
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
