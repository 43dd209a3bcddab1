// The knowledge and story tables name generators, resources and explore pages
// that the generator and forest tables must actually provide in each forest.

#include "content/ForestDefinition.h"
#include "content/GeneratorsDefinition.h"
#include "content/StoryDefinition.h"
#include "content/WispKnowledgeDefinition.h"
#include "engine/core/Log.h"
#include "model/ForestResources.h"
#include "model/Generator.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using Verdalune::Core::ForestDefinition;
using Verdalune::Core::GeneratorsDefinition;
using Verdalune::Core::StoryDefinition;
using Verdalune::Core::WispKnowledgeDefinition;
using F = Verdalune::Model::ForestType;
using R = Verdalune::Model::ForestResources;

namespace {

constexpr F AllForests[] = {F::Regular, F::Burning, F::Storm, F::Mangroves,
                            F::Silent,  F::Fairy,   F::Lakes, F::Mountain};

std::string Name(F forest) {
    return std::string(Verdalune::Model::ForestTypeNames[static_cast<int>(forest)]);
}
std::string Name(R resource) {
    return std::string(Verdalune::Model::ForestResourcesNames[static_cast<int>(resource)]);
}

// Generators that get a timer in the forest.
std::set<R> Running(F forest) {
    std::set<R> running;
    for (const auto& g : GeneratorsDefinition::PrepareGenerators(forest))
        if (g.WorksIn(forest)) running.insert(g.Resource);
    return running;
}

// Everything a balance can gain in the forest: the water the game starts with,
// what runs there and what it yields, and what the forest's story pages give.
std::set<R> Obtainable(F forest) {
    std::set<R> obtainable = {R::Water};
    for (const auto& g : GeneratorsDefinition::PrepareGenerators(forest)) {
        if (!g.WorksIn(forest)) continue;
        obtainable.insert(g.Resource);
        for (const auto& p : g.Profits)
            if (p.Amount > 0) obtainable.insert(p.Resource);
    }
    for (const auto& page : StoryDefinition::ForestStory(forest))
        for (const auto& a : page.Awards)
            if (a.Amount > 0) obtainable.insert(a.Resource);
    return obtainable;
}

bool Shown(const Verdalune::Model::WispKnowledgeModel& item, F forest) {
    return item.RequiredForest.empty() || std::find(item.RequiredForest.begin(), item.RequiredForest.end(),
                                                    forest) != item.RequiredForest.end();
}

} // namespace

TEST(StoryAndKnowledgeLinks, KnowledgeActsOnGeneratorsThatRunWhereItIsShown) {
    Verdalune::Engine::LogCapture quiet;
    for (F forest : AllForests) {
        SCOPED_TRACE(Name(forest));
        const auto running = Running(forest);
        const auto obtainable = Obtainable(forest);
        for (const auto& item : WispKnowledgeDefinition().PrepareWispKnowledge(forest)) {
            if (!Shown(item, forest)) continue;
            SCOPED_TRACE(item.ID);
            // No generator exists for woodpeckers, nor anything that spreads the
            // disease they wait for, so that item is never offered.
            const bool woodpeckers = item.ID == 12;
            for (const auto& unlock : item.Unlocks)
                EXPECT_EQ(running.count(unlock.UnlockedGenerator) == 1, !woodpeckers)
                    << Name(unlock.UnlockedGenerator);
            if (item.Upgrade) {
                EXPECT_EQ(running.count(item.Upgrade->Resource), 1u) << Name(item.Upgrade->Resource);
            }
            for (const auto& r : item.Requirements)
                EXPECT_EQ(obtainable.count(r.Resource) == 1, !woodpeckers) << Name(r.Resource);
            for (const auto& c : item.Costs)
                EXPECT_EQ(obtainable.count(c.Resource), 1u) << Name(c.Resource);
        }
    }
}

TEST(StoryAndKnowledgeLinks, StoryTriggersCanBeReachedAndExplorePagesMatchTheForest) {
    const auto stories = StoryDefinition::GenerateStory();
    for (F forest : AllForests) {
        SCOPED_TRACE(Name(forest));
        const auto obtainable = Obtainable(forest);
        const auto* pages = stories.Find(forest);
        ASSERT_NE(pages, nullptr);
        std::vector<int> explore;
        for (const auto& page : *pages) {
            if (page.StoryTriggers.empty()) explore.push_back(page.Id);
            for (const auto& t : page.StoryTriggers)
                EXPECT_EQ(obtainable.count(t.Resource), 1u) << page.Id << " " << Name(t.Resource);
        }
        EXPECT_EQ(explore, ForestDefinition::GetForestModelFromType(forest).storiesUnlockedByFH);
    }
}
