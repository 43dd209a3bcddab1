/*
 * Checks the starting values of the model's records and the arithmetic built on them: income
 * modifiers, the price of several units, and the offers for permanent upgrades. Most tests run a
 * table of inputs against worked results. The offer tests follow a player's progress, where each
 * purchase raises the level that the next offer is computed from, and also feed in extreme levels.
 * One test draws offers at random, after fixing the seed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Random.h"
#include "model/Calculations.h"
#include "model/GameData.h"
#include "model/Generator.h"
#include "model/TaskState.h"
#include "model/UpgradeModel.h"

using namespace Verdalune::Model;
using Verdalune::Engine::DateTime;
using R = ForestResources;

TEST(Generator, StartsNewLockedAndOnlyActionIsAClicker) {
    Generator g;
    EXPECT_EQ(g.State, GeneratorState::New);
    EXPECT_FALSE(g.Unlocked);
    EXPECT_EQ(g.TimerCurrent, 0.0f);
    EXPECT_FALSE(g.Limit.has_value());
    // The same generator is tried with each of the other categories, so Clicker has to follow the
    // current category and not a value fixed at construction.
    for (Category c : {Category::None, Category::Generator, Category::Producer, Category::Job, Category::Dangers}) {
        g.Category = c;
        EXPECT_FALSE(g.Clicker());
    }
    g.Category = Category::Action;
    EXPECT_TRUE(g.Clicker());
}

TEST(TaskState, FinishedTaskIsAFreshMarkerEveryTime) {
    TaskState first = TaskState::FinishedTask();
    // The first marker is changed on purpose: if FinishedTask handed out shared data, the second
    // one would show the changes.
    first.task.id = 3;
    first.task.description = "changed";
    first.initialAmount = 9;
    const TaskState second = TaskState::FinishedTask();
    // The marker's id is the largest int.
    EXPECT_EQ(second.task.id, 2147483647);
    EXPECT_EQ(second.task.resource, R::None);
    EXPECT_EQ(second.task.amount, 0.0);
    EXPECT_TRUE(second.task.description.empty());
    EXPECT_EQ(second.initialAmount, 0.0);
}

TEST(GameData, NewStateIsDatedNowWithNothingLoaded) {
    const DateTime now = DateTime::FromParts(2026, 3, 4, 5, 6, 7);
    const GameData d(now);
    EXPECT_EQ(d.TimeStamp, now);
    EXPECT_EQ(d.CurrentForestBeginDate, now);
    // These three are optional, and all must be absent in a new state. Code that reads them has to
    // check first.
    EXPECT_FALSE(d.ResetUpgrades || d.CurrentForest || d.TaskState);
    EXPECT_EQ(d.Resources.Count(), 0);
    EXPECT_TRUE(d.Generators.empty() && d.StoryProgress.Empty() && d.CurrentStory.Empty());
}

// One row holds three inputs and the three modifiers expected from them. A sum of zero reads as a
// neutral 1, so a temporary boost of 0 counts as 1 and one of 2 with a permanent 0.3 gives 2.3. In
// the last row 1 - 1 leaves a generator modifier of 0, while the profit modifier, whose parts add
// up to 0, becomes 1.
struct ModifierCase {
    double temporary;
    float permanent;
    float forestIncome;
    double generatorModifier;
    double profitModifier;
    double forestModifier;
};

TEST(GameData, ProductionModifiers) {
    const std::vector<ModifierCase> cases = {
        {0, 0, 0, 1, 1, 1},         {0, 0, 0.5f, 1, 1.5, 0.5},    {0, 0.3f, 0, 1.3, 1.3, 1},
        {2, 0.3f, 0, 2.3, 2.3, 1}, {2, 0, 0, 2, 2, 1},           {0, -1.0f, 0, 0, 1, 1},
    };
    for (const ModifierCase& c : cases) {
        GameData d;
        // Both parts are absent by default and must exist before the lines below write through
        // them.
        d.ResetUpgrades.emplace();
        d.CurrentForest.emplace();
        // The boosts belong to the generator, Ants, and the forest income to the product, Water.
        // The profit modifier takes both keys in that order, so mixing them up would miss one of
        // the inputs.
        d.TemporaryProductionUpgrades[R::Ants] = c.temporary;
        d.ResetUpgrades->PermanentProductionBoost[R::Ants] = c.permanent;
        d.CurrentForest->IncomeModifier[R::Water] = c.forestIncome;
        SCOPED_TRACE(testing::Message() << c.temporary << " " << c.permanent << " " << c.forestIncome);
        // A tolerance is needed because 0.3f widened to double is not exactly 0.3.
        EXPECT_NEAR(d.GeneratorModifier(R::Ants), c.generatorModifier, 1e-6);
        EXPECT_NEAR(d.GeneratorProfitModifier(R::Ants, R::Water), c.profitModifier, 1e-6);
        EXPECT_NEAR(d.ForestModifier(R::Water), c.forestModifier, 1e-6);
    }
}

TEST(GameData, ModifiersWithoutUpgradesOrForestAreNeutral) {
    // Neither the upgrades nor the forest is set, so the modifiers must cope with their absence
    // and return 1.
    GameData d;
    EXPECT_EQ(d.GeneratorModifier(R::Root), 1.0);
    EXPECT_EQ(d.GeneratorProfitModifier(R::Root, R::Root), 1.0);
    EXPECT_EQ(d.ForestModifier(R::Root), 1.0);
}

TEST(Calculations, PriceGrowsLinearlyWithTheCount) {
    struct Case {
        double base;
        float modifier;
        double owned, extra, price;
    };
    // Unit n costs base * modifier * n, and the price adds up the units after those owned: ten
    // from zero cost 4 * (1 + ... + 10) = 220, and four at half price 4 * 0.5 * 10 = 20. Buying
    // none costs 0, and -1 with two owned gives -8, the price of the second unit with its sign
    // turned.
    const std::vector<Case> cases = {{4, 1, 0, 1, 4},  {4, 1, 1, 1, 8},   {4, 1, 0, 10, 220}, {4, 1, 5, 0, 0},
                                     {4, 1, 2, -1, -8}, {4, 0.5f, 0, 4, 20}, {4, 1, 0, 4, 40}};
    for (const Case& c : cases) {
        // The 1.07 handed to the cost record does not enter any of the expected prices.
        const CostModel line(R::Water, c.base, 1.07f);
        EXPECT_DOUBLE_EQ(Calculations::CalculateCost(line, c.owned, c.extra, c.modifier), c.price)
            << c.base << " x" << c.modifier << " owned " << c.owned << " +" << c.extra;
    }
}

TEST(UpgradeModel, GeneratorOffersDoubleEveryFiveUnits) {
    // The levels 0, 5, 15 and 35 are those reached by buying each offer in turn: 0 + 5, 5 + 10, 15
    // + 20. Count and price double at each of them, and levels in between, such as 4 or 7, keep
    // the offer of the step below.
    const std::vector<std::pair<int, std::pair<float, int>>> cases = {
        {0, {5, 8}}, {4, {5, 8}}, {5, {10, 16}}, {7, {10, 16}}, {15, {20, 32}}, {35, {40, 64}}};
    for (const auto& [owned, expected] : cases) {
        UpgradeModel m;
        m.PermanentGenerator[R::Fox] = owned;
        const UpgradeOffer o = UpgradeModel::GeneratorOfferFor(m, R::Fox);
        EXPECT_EQ(o.Type, UpgradeType::GENERATOR);
        EXPECT_EQ(o.Resource, R::Fox);
        EXPECT_EQ(o.Count, expected.first) << owned;
        EXPECT_EQ(o.Price, expected.second) << owned;
        EXPECT_FALSE(o.CustomGraphicName.has_value());
    }
}

TEST(UpgradeModel, ProductionOffersFollowTheSinglePrecisionSeries) {
    // Buying each offer adds its Count to the boost, as a reset upgrade does.
    const std::vector<std::pair<float, int>> series = {{0.3f, 10}, {0.6f, 20}, {1.2f, 40},
                                                       {2.4f, 80}, {4.5f, 150}, {9.0f, 300}};
    UpgradeModel m;
    for (const auto& [count, price] : series) {
        const UpgradeOffer o = UpgradeModel::ProductionOfferFor(m, R::Root);
        EXPECT_EQ(o.Type, UpgradeType::PRODUCTION);
        EXPECT_FLOAT_EQ(o.Count, count) << "boost " << m.PermanentProductionBoost[R::Root];
        EXPECT_EQ(o.Price, price) << "boost " << m.PermanentProductionBoost[R::Root];
        // Each round starts from the float sum left by the one before, rounding included, so the
        // rows must run in this order.
        m.PermanentProductionBoost[R::Root] += o.Count;
    }
    UpgradeModel exact;
    // A boost set directly to 4.5 must give the same offer as one reached by adding up purchases.
    exact.PermanentProductionBoost[R::Root] = 4.5f;
    const UpgradeOffer o = UpgradeModel::ProductionOfferFor(exact, R::Root);
    EXPECT_EQ(o.Price, 150);
    EXPECT_FLOAT_EQ(o.Count, 4.5f);
}

TEST(UpgradeModel, OffersFromOutlandishSavedLevelsKeepTheirSign) {
    // Upgrade levels are read back from the save file and may hold anything.
    constexpr int maxPrice = std::numeric_limits<int>::max();
    UpgradeModel m;
    // Doubling up to such levels goes far beyond an int, so the price is expected to stop at the
    // largest int instead of wrapping to a negative number.
    m.PermanentGenerator[R::Fox] = std::numeric_limits<int>::max();
    m.PermanentProductionBoost[R::Root] = 1e30f;
    m.PermanentProductionBoost[R::Leaf] = std::numeric_limits<float>::quiet_NaN();
    m.DetailLevel = std::numeric_limits<int>::max();

    const UpgradeOffer generator = UpgradeModel::GeneratorOfferFor(m, R::Fox);
    EXPECT_EQ(generator.Price, maxPrice);
    EXPECT_GT(generator.Count, 2e9f);
    const UpgradeOffer boost = UpgradeModel::ProductionOfferFor(m, R::Root);
    EXPECT_EQ(boost.Price, maxPrice);
    EXPECT_GT(boost.Count, 0.0f);
    // A NaN boost gets the offer of a player without any boost, 0.3 for 10.
    const UpgradeOffer unknown = UpgradeModel::ProductionOfferFor(m, R::Leaf);
    EXPECT_EQ(unknown.Price, 10);
    EXPECT_FLOAT_EQ(unknown.Count, 0.3f);
    EXPECT_EQ(UpgradeModel::GenerateDetailOffer(m).Price, maxPrice);
}

TEST(UpgradeModel, DrawnOffersNameAPossibleResourceAndDetailOfferDrawsNothing) {
    // The generator is shared, so the seed is set here to make the draws the same in every run.
    Verdalune::Engine::Random::InitState(7);
    UpgradeModel m;
    m.PermanentGenerator[R::Root] = 5;
    const auto& possible = UpgradeModel::PossibleUpgrades;
    for (int i = 0; i < 50; ++i) {
        const UpgradeOffer g = UpgradeModel::GenerateGeneratorOffer(m);
        ASSERT_NE(std::find(possible.begin(), possible.end(), g.Resource), possible.end());
        // Chance decides just the resource: count and price must equal those computed directly for
        // it, also for Root, which starts at level 5.
        EXPECT_EQ(g, UpgradeModel::GeneratorOfferFor(m, g.Resource));
        const UpgradeOffer p = UpgradeModel::GenerateProductionOffer(m);
        ASSERT_NE(std::find(possible.begin(), possible.end(), p.Resource), possible.end());
    }
    // The detail offer belongs to no resource and depends on the level alone.
    m.DetailLevel = 3;
    const UpgradeOffer d = UpgradeModel::GenerateDetailOffer(m);
    EXPECT_EQ(d.Resource, R::None);
    EXPECT_EQ(d.Type, UpgradeType::DETAIL);
    EXPECT_EQ(d.Count, 1.0f);
    EXPECT_EQ(d.Price, 20);
}
