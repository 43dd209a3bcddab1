// The balance simulator's speed: 24 hours of play of each strategy from the
// Regular forest (the goal: under a second each), and the whole run a designer
// makes, every strategy from each of the eight forests for 24 hours (the goal:
// under a minute).

#include "app/simulate/Simulator.h"
#include "app/simulate/Strategy.h"

#include <benchmark/benchmark.h>

using namespace Verdalune;

namespace {

void DayOfPlay(benchmark::State& state) {
    const std::string strategy(App::Simulate::StrategyNames[static_cast<std::size_t>(state.range(0))]);
    state.SetLabel(strategy);
    for (auto _ : state) {
        App::Simulate::RunOptions options;
        options.strategy = strategy;
        options.hours = 24;
        benchmark::DoNotOptimize(App::Simulate::Run(options).milestones.size());
    }
}
BENCHMARK(DayOfPlay)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

void EveryForestEveryStrategyADay(benchmark::State& state) {
    for (auto _ : state) {
        std::size_t milestones = 0;
        for (int forest = 0; forest < Model::ForestTypeCount; ++forest)
            for (std::string_view strategy : App::Simulate::StrategyNames) {
                App::Simulate::RunOptions options;
                options.forest = static_cast<Model::ForestType>(forest);
                options.strategy = std::string(strategy);
                options.hours = 24;
                milestones += App::Simulate::Run(options).milestones.size();
            }
        benchmark::DoNotOptimize(milestones);
    }
}
BENCHMARK(EveryForestEveryStrategyADay)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
