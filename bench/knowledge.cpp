// The Wisps panel's look for available items (what it does every 1.5 s, also
// while closed) over the largest knowledge list a forest has, in a late game
// where most requirements are met: in the steady state, every available item
// seen already, and right after a load, with the closed list reporting each
// available unseen item.
#include "LateGame.h"
#include "content/ForestDefinition.h"
#include "content/WispKnowledgeDefinition.h"
#include "engine/core/GameObject.h"
#include "features/knowledge/WispKnowledgeList.h"
#include "persistence/PersistData.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace Verdalune;
using Model::ForestType;

// The forest whose list gives the most cards.
ForestType LargestList() {
    ForestType largest = ForestType::Regular;
    std::size_t most = 0;
    for (int f = 0; f < Model::ForestTypeCount; ++f) {
        const auto forest = static_cast<ForestType>(f);
        std::size_t cards = 0;
        for (const auto& item : Core::WispKnowledgeDefinition{}.PrepareWispKnowledge(forest))
            cards += item.RequiredForest.empty() || std::ranges::count(item.RequiredForest, forest) > 0;
        if (cards > most) most = cards, largest = forest;
    }
    return largest;
}

// A late game in the forest with the most cards, most requirements met.
Model::GameData LateState() {
    const ForestType forest = LargestList();
    Model::GameData data = LateGame::Regular();
    data.CurrentForest = Core::ForestDefinition::GetForestModelFromType(forest);
    data.WispKnowledge = Core::WispKnowledgeDefinition{}.PrepareWispKnowledge(forest);
    for (auto r : {Model::ForestResources::Wisps, Model::ForestResources::Ants, Model::ForestResources::MovingRoots})
        data.Resources.Set(r, 500);
    return data;
}

struct LateWisps {
    LateWisps() : game("knowledge", LateState()) {
        Core::PersistData::OnloadDataComplete.Invoke(); // the cards of the new state
        list().Close();
    }
    Core::PersistData& persist() { return *game.Get<Core::PersistData>(); }
    UI::WispKnowledgeList& list() { return *game.Get<UI::WispKnowledgeList>(); }
    std::size_t Shown() {
        return static_cast<std::size_t>(std::ranges::count_if(
            list().Panels(), [](const UI::WispKnowledgePanel* p) { return p->gameObject().activeSelf(); }));
    }

    LateGame::Screen game;
};

void BM_KnowledgeCheckLargestList(benchmark::State& state) {
    LateWisps late;
    late.list().RefreshView();
    late.persist().SaveKnowledgeQueue(); // the player has looked once
    for (auto _ : state) {
        late.list().RefreshView();
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::string(Model::ForestTypeNames[static_cast<int>(LargestList())]));
    state.counters["cards"] = static_cast<double>(late.list().Panels().size());
    state.counters["shown"] = static_cast<double>(late.Shown());
}

void BM_KnowledgeCheckReportingUnseen(benchmark::State& state) {
    LateWisps late;
    for (auto _ : state) {
        late.list().RefreshView();
        state.PauseTiming();
        late.persist().SaveKnowledgeQueue(); // the queue emptied, the items unseen again
        late.persist().GameData.SeenKnowledge.Clear();
        state.ResumeTiming();
    }
    state.counters["shown"] = static_cast<double>(late.Shown());
}

} // namespace

BENCHMARK(BM_KnowledgeCheckLargestList);
BENCHMARK(BM_KnowledgeCheckReportingUnseen);
