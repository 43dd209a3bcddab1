// The balance simulator's speed: 24 hours of play of each strategy from each of
// the eight forests (the goal: under a second each), and the whole run a designer
// makes, every strategy from every forest for 24 hours (the goal: under a minute).
//
//   bench_simulate                                         both
//   bench_simulate --benchmark_filter=EveryForest          the whole run only

#include "app/simulate/Simulator.h"
#include "app/simulate/Strategy.h"
#include "model/Extensions.h"

#include <benchmark/benchmark.h>

using namespace Verdalune;

namespace {

App::Simulate::RunOptions ADay(int forest, std::string_view strategy) {
    App::Simulate::RunOptions options;
    options.forest = static_cast<Model::ForestType>(forest);
    options.strategy = std::string(strategy);
    options.hours = 24;
    return options;
}

void DayOfPlay(benchmark::State& state) {
    const auto forest = static_cast<int>(state.range(0));
    const std::string_view strategy = App::Simulate::StrategyNames[static_cast<std::size_t>(state.range(1))];
    state.SetLabel(Utils::Extensions::Readable(static_cast<Model::ForestType>(forest)) + " " +
                   std::string(strategy));
    for (auto _ : state)
        benchmark::DoNotOptimize(App::Simulate::Run(ADay(forest, strategy)).milestones.size());
}
BENCHMARK(DayOfPlay)
    ->ArgsProduct({benchmark::CreateDenseRange(0, Model::ForestTypeCount - 1, 1),
                   benchmark::CreateDenseRange(0, static_cast<int>(App::Simulate::StrategyNames.size()) - 1,
                                               1)})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void EveryForestEveryStrategyADay(benchmark::State& state) {
    for (auto _ : state) {
        std::size_t milestones = 0;
        for (int forest = 0; forest < Model::ForestTypeCount; ++forest)
            for (std::string_view strategy : App::Simulate::StrategyNames)
                milestones += App::Simulate::Run(ADay(forest, strategy)).milestones.size();
        benchmark::DoNotOptimize(milestones);
    }
}
BENCHMARK(EveryForestEveryStrategyADay)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
