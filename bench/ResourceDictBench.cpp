// Crediting finished jobs through the balance sheet: the offline replay does
// this millions of times, so it must stay allocation-free and O(1) per line.
#include <benchmark/benchmark.h>

#include <vector>

#include "model/ForestModel.h"
#include "model/ResourceDict.h"

using Verdalune::Model::ForestModel;
using Verdalune::Model::ForestResources;
using Verdalune::Model::ResourceModel;
using Verdalune::Utils::ResourceDict;

static void BM_BatchCreditTypicalJob(benchmark::State& state) {
    ForestModel forest;
    forest.IncomeModifier[ForestResources::Water] = 0.7f;
    ResourceDict d;
    d.Set(ForestResources::Root, 1e12);
    const std::vector<ResourceModel> profits = {
        {ForestResources::Water, 3}, {ForestResources::Leaf, 1.5}, {ForestResources::Root, -0.5}};
    for (auto _ : state) benchmark::DoNotOptimize(d.Add(profits, 12.0, forest));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BatchCreditTypicalJob);
