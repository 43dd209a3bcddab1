#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "model/ForestModel.h"
#include "model/GameData.h"
#include "model/Generator.h"
#include "model/Production.h"
#include "model/ResourceDict.h"
#include "model/UpgradeModel.h"

using namespace Verdalune::Model;
using R = ForestResources;

namespace {

// An unlocked generator of `resource`: its category, its cycle, what a unit makes a cycle.
Generator Made(R resource, Category category, float seconds, std::vector<ResourceModel> profits) {
    Generator g;
    g.Resource = resource;
    g.Category = category;
    g.TimerInSeconds = seconds;
    g.Unlocked = true;
    g.Profits = std::move(profits);
    return g;
}

// Ant-like: 2 Soil and -1 Seed a unit each 4 s cycle.
Generator Digger() {
    return Made(R::Ants, Category::Generator, 4, {ResourceModel(R::Soil, 2), ResourceModel(R::Seed, -1)});
}

GameData InAForest() {
    GameData d;
    ForestModel forest;
    forest.Type = ForestType::Regular;
    d.CurrentForest = forest;
    return d;
}

double Line(const std::vector<ResourceModel>& lines, R resource) {
    for (const ResourceModel& l : lines)
        if (l.Resource == resource) return l.Amount;
    return -12345;
}

} // namespace

// What a generator makes is what the economy credits: units x production factor x the forest's
// income factor, per cycle; per second over the cycle's length.
TEST(Production, AGeneratorMakesWhatItsJobsCreditPerSecond) {
    struct Case {
        const char* what;
        double units;
        double temporary; // knowledge upgrade (0: none)
        float permanent;  // reset upgrade
        float income;     // the forest's factor for Soil (0: none)
        double soil;      // expected per second
    } const cases[] = {
        {"one unit", 1, 0, 0, 0, 0.5},
        {"ten units", 10, 0, 0, 0, 5},
        {"a doubling knowledge", 10, 2, 0, 0, 10},
        {"a permanent +30 %", 10, 0, 0.3f, 0, 10 * 1.3 * 2 / 4},
        {"a forest that halves Soil", 10, 0, 0, 0.5f, 2.5},
        {"none owned", 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameData d = InAForest();
        const Generator g = Digger();
        d.Resources.Set(R::Ants, c.units);
        d.TemporaryProductionUpgrades[R::Ants] = c.temporary;
        d.ResetUpgrades.emplace();
        d.ResetUpgrades->PermanentProductionBoost[R::Ants] = c.permanent;
        d.CurrentForest->IncomeModifier[R::Soil] = c.income;
        const std::vector<ResourceModel> perSecond = Production::PerSecond(d, g);
        ASSERT_EQ(perSecond.size(), 2u);
        EXPECT_NEAR(Line(perSecond, R::Soil), c.soil, 1e-6);
        // What a cycle credits, as the economy computes it.
        const double count = c.units * d.GeneratorModifier(R::Ants);
        EXPECT_NEAR(Line(Production::PerRun(d, g), R::Soil),
                    Verdalune::Utils::ResourceDict::Income(g.Profits[0], count, &*d.CurrentForest), 1e-9);
        // Consumption counts against.
        EXPECT_LE(Line(perSecond, R::Seed), 0);
    }
}

TEST(Production, ClickersMakeNothingByThemselvesAndRatesAddUpOverGenerators) {
    GameData d = InAForest();
    const Generator water = Made(R::Water, Category::Action, 0.01f, {ResourceModel(R::Water, 1)});
    const Generator root = Made(R::Root, Category::Generator, 1, {ResourceModel(R::Water, 1)});
    Generator locked = root;
    locked.Resource = R::RootCore;
    locked.Unlocked = false;
    Generator digger = Digger();
    d.Generators = {water, root, locked, digger};
    d.Resources.Set(R::Root, 12);
    d.Resources.Set(R::RootCore, 50);
    d.Resources.Set(R::Ants, 4);

    EXPECT_EQ(Line(Production::PerSecond(d, water), R::Water), 0) << "a clicker runs only when pressed";
    EXPECT_EQ(Line(Production::PerRun(d, water), R::Water), 1) << "one press";
    EXPECT_EQ(Line(Production::PerSecond(d, root, 1), R::Water), 1) << "what one unit would make";
    const auto rates = Production::Rates(d);
    EXPECT_DOUBLE_EQ(rates[R::Water], 12) << "the roots only: the clicker and the locked generator add nothing";
    EXPECT_DOUBLE_EQ(rates[R::Soil], 2);
    EXPECT_DOUBLE_EQ(rates[R::Seed], -1);
    EXPECT_DOUBLE_EQ(rates[R::Leaf], 0);
}
