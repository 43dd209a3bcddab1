/*
 * Pins down the rules of the economy core: crediting balances, pricing and buying generators,
 * unlocking them, the reset reward and story progress. Each test sets balances and forest
 * modifiers directly in the fixture's PersistData, calls the GameHandler built on it, then reads
 * the same data back. An EventProbe, where a test makes one, listens to the handler's static
 * events and keeps their order, so a test can also show that a refused operation stays silent.
 * Those events outlive a test, so the probe must be gone by teardown, which checks for leftover
 * listeners.
 */
#include "economy/GameHandler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "persistence/PersistData.h"
#include "../support/StaticEvents.h"

using namespace Verdalune::Model;
using Verdalune::UnlockModel;
using Verdalune::Core::GameHandler;
using Verdalune::Core::PersistData;
using R = ForestResources;
using BuyType = GameHandler::BuyType;

namespace {

// Records every event of the economy core as one text line, in order.
class EventProbe {
public:
    // Each subscription writes through this object, so what a test reads in lines is the exact
    // order in which the events were raised. Panels have no name table here and are recorded by
    // number.
    EventProbe()
        : balance(GameHandler::OnUpdateBalance.Subscribe([this](R r) { Record("balance", r); })),
          unlocked(GameHandler::OnGeneratorUnlocked.Subscribe([this](R r) { Record("unlocked", r); })),
          buy(GameHandler::OnGeneratorBuy.Subscribe([this](R r) { Record("buy", r); })),
          panel(GameHandler::OnLocationChange.Subscribe(
              [this](Panels p) { lines.push_back("panel:" + std::to_string(static_cast<int>(p))); })),
          buyCount(GameHandler::OnBuyCountChange.Subscribe([this] { lines.push_back("buycount"); })) {}
    // The callbacks hold the address of this probe; a copy would have lines that no event ever
    // reaches.
    EventProbe(const EventProbe&) = delete;
    EventProbe& operator=(const EventProbe&) = delete;

    // Declared ahead of the subscriptions, so it is built before them and destroyed after them,
    // and no callback can write to a dead vector.
    std::vector<std::string> lines;

private:
    Verdalune::Engine::Subscription balance, unlocked, buy, panel, buyCount;
    void Record(const char* what, R r) { lines.push_back(std::string(what) + ":" + std::string(ForestResourcesNames[static_cast<int>(r)])); }
};

class GameHandlerTest : public testing::Test {
protected:
    // The handler is built from persist, which is therefore declared first. The tests reach the
    // forest's modifiers through CurrentForest, so it has to hold a value before any of them runs.
    GameHandlerTest() : handler(persist) { persist.GameData.CurrentForest.emplace(); }

    // Runs after the test body, when a local EventProbe has already dropped its subscriptions; a
    // listener found here would also hear the tests that follow.
    void TearDown() override { Verdalune::Testing::ExpectNoStaticListeners(); }

    Verdalune::Utils::ResourceDict& Res() { return persist.GameData.Resources; }

    // Only the fields that buying and unlocking need are filled in; Limit and Unlocked keep their
    // defaults unless a test sets them.
    static Generator MakeGenerator(R resource, Category category, std::vector<CostModel> costs) {
        Generator g;
        g.Resource = resource;
        g.Category = category;
        g.Costs = std::move(costs);
        return g;
    }

    PersistData persist;
    GameHandler handler;
};

} // namespace

TEST_F(GameHandlerTest, JobCreditAppliesProductionAndForestModifiersAndAnnouncesEachLine) {
    persist.GameData.CurrentForest->IncomeModifier[R::Water] = 0.5f;
    EventProbe probe;
    EXPECT_TRUE(handler.AddToBalance({{R::Water, 2}, {R::Root, 1}, {R::Water, 1}}, 3, 2));
    EXPECT_EQ(Res()[R::Water], 9.0); // (2 + 1) x 3 x 2 x 0.5
    EXPECT_EQ(Res()[R::Root], 6.0);
    // One event per credited line, not per resource: Water comes in two lines and is announced
    // twice.
    EXPECT_EQ(probe.lines, (std::vector<std::string>{"balance:Water", "balance:Root", "balance:Water"}));

    probe.lines.clear();
    // Root would go from 6 to -94, so the whole credit is refused. Water stands first in the list,
    // which shows that the lines before the failing one are not applied either.
    EXPECT_FALSE(handler.AddToBalance({{R::Water, 1}, {R::Root, -100}}, 1, 1));
    EXPECT_EQ(Res()[R::Water], 9.0);
    EXPECT_TRUE(probe.lines.empty());
}

TEST_F(GameHandlerTest, SingleCreditIgnoresModifiersAndRefusesOverdraft) {
    persist.GameData.CurrentForest->IncomeModifier[R::Water] = 0.5f;
    EventProbe probe;
    // This overload takes the amount as it is: with the 0.5 modifier in force, 10 still adds 10,
    // where the job credit above would have halved it.
    EXPECT_TRUE(handler.AddToBalance(ResourceModel(R::Water, 10)));
    EXPECT_EQ(Res()[R::Water], 10.0);
    EXPECT_FALSE(handler.AddToBalance(ResourceModel(R::Water, -10.5)));
    EXPECT_FALSE(handler.AddToBalance(ResourceModel(R::Leaf, -1)));
    // A refused debit must not leave a zero entry behind for a resource that was never held.
    EXPECT_FALSE(Res().Contains(R::Leaf));
    // Going down to exactly 0 is allowed; only a result below it is refused.
    EXPECT_TRUE(handler.AddToBalance(ResourceModel(R::Water, -10)));
    EXPECT_EQ(Res()[R::Water], 0.0);
    // Announces Bark without touching any balance. The two accepted credits and this call make up
    // the three events; the refusals added none.
    handler.UpdateBalances(R::Bark);
    EXPECT_EQ(probe.lines, (std::vector<std::string>{"balance:Water", "balance:Water", "balance:Bark"}));
}

// One row for GetBuyCount: the price is base times modifier, owned is the Root already held, and
// balance is the Water to pay with.
struct BuyCountCase {
    BuyType mode;
    double base;
    float modifier;
    double owned;
    double balance;
    double expected;
};

// The n-th unit costs base x modifier x n, counted from the units owned; the 1.07 in the price
// plays no part. With base 4, 40 Water pays 4 + 8 + 12 + 16 and gives 4, while 39 gives 3. With 2
// owned the next two cost 12 + 16 = 28. Half of a maximum rounds halves to even: 5 gives 2 and 7
// gives 4. The count never drops below 1, even with nothing to spend, so it does not promise that
// the purchase can be paid.
TEST_F(GameHandlerTest, BuyCountPerMode) {
    const std::vector<BuyCountCase> cases = {
        {BuyType::Single, 4, 1, 0, 0, 1},   {BuyType::Ten, 4, 1, 0, 0, 10},    {BuyType::Hundred, 4, 1, 3, 0, 100},
        {BuyType::Max, 4, 1, 0, 40, 4},     {BuyType::Max, 4, 1, 0, 39, 3},    {BuyType::Max, 4, 1, 0, 3, 1},
        {BuyType::Max, 4, 1, 2, 28, 2},     {BuyType::Max, 2, 2, 0, 40, 4},    {BuyType::HalfMax, 1, 1, 0, 15, 2},
        {BuyType::HalfMax, 1, 1, 0, 28, 4}, {BuyType::HalfMax, 1, 1, 0, 1, 1}, {BuyType::HalfMax, 1, 1, 0, 0, 1},
        {BuyType::Max, 0, 1, 0, 0, 1},
    };
    for (const BuyCountCase& c : cases) {
        // Both balances are set anew in every round because the fixture is shared by the whole
        // table.
        Res().Set(R::Root, c.owned);
        Res().Set(R::Water, c.balance);
        handler.BuyCount = c.mode;
        const Generator g = MakeGenerator(R::Root, Category::Generator, {});
        const CostModel priced(R::Water, c.base, 1.07f);
        EXPECT_EQ(handler.GetBuyCount(priced, g, c.modifier), c.expected)
            << "mode " << static_cast<int>(c.mode) << " base " << c.base << " owned " << c.owned << " balance "
            << c.balance;
    }
}

struct BuyCase {
    // Doubles as the suffix of the generated test's name, so it must be unique and made of
    // letters, digits or underscores only.
    const char* name;
    BuyType mode;
    Category category;
    std::vector<CostModel> costs;
    // Its Amount caps the units of the generator's own resource. The refused clicker case shows
    // this: it holds 1 Root and no ResetKnowledge, though ResetKnowledge is the resource named in
    // the limit.
    std::optional<ResourceModel> limit;
    std::vector<std::pair<R, double>> before;
    bool expected;
    // The complete balances in the order they are iterated, which is the order of first insertion:
    // a resource gained by the purchase comes last, and an entry left at 0 still has to be listed.
    std::vector<std::pair<R, double>> after;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BuyCase;
// without it a failure would print the parameter as raw bytes.
void PrintTo(const BuyCase& c, std::ostream* os) { *os << c.name; }

class GameHandlerBuy : public GameHandlerTest, public testing::WithParamInterface<BuyCase> {};

TEST_P(GameHandlerBuy, ChargesOnlyWhatEveryLineCanPay) {
    const BuyCase& c = GetParam();
    // The order of these calls matters, as it fixes the order in which the balances are compared
    // below.
    for (auto [r, v] : c.before) Res().Set(r, v);
    handler.BuyCount = c.mode;
    Generator g = MakeGenerator(R::Root, c.category, c.costs);
    g.Limit = c.limit;
    EventProbe probe;
    EXPECT_EQ(handler.BuyGenerator(g), c.expected);
    std::vector<std::pair<R, double>> after;
    for (auto [r, v] : Res()) after.emplace_back(r, v);
    EXPECT_EQ(after, c.after);
    for (auto [r, v] : after) EXPECT_GE(v, 0.0) << ForestResourcesNames[static_cast<int>(r)];
    // The purchase event has to be the last one, so its listeners see balances that are already
    // settled. It is expected for every success, including a purchase of zero units at the limit
    // and a clicker's run.
    const bool bought = !probe.lines.empty() && probe.lines.back() == "buy:Root";
    EXPECT_EQ(bought, c.expected);
    // A refusal must not announce any balance, not even for a cost line that could have been paid.
    if (!c.expected) {
        EXPECT_TRUE(probe.lines.empty());
    }
}

// Worked cases: for two lines, 15 Water at base 1 allows 5 units and 12 Leaf at base 2 allows 3,
// so 3 are bought for 6 Water and 12 Leaf. Under a limit of 2, a Max press that could buy 4 pays
// only 4 + 8 and leaves 28 of 40. At or past the limit a unit generator succeeds with nothing
// bought and a Water entry of 0, whereas a clicker that has a cost is refused. A clicker pays its
// base price once, whatever the buy mode, and adds no units.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameHandlerBuy,
    testing::Values(
        BuyCase{"MaxSpendsExactlyAll", BuyType::Max, Category::Generator, {{R::Water, 4, 1.07f}}, {}, {{R::Water, 40}}, true,
                {{R::Water, 0}, {R::Root, 4}}},
        BuyCase{"MaxOneShort", BuyType::Max, Category::Generator, {{R::Water, 4, 1.07f}}, {}, {{R::Water, 39}}, true,
                {{R::Water, 15}, {R::Root, 3}}},
        BuyCase{"MaxNothingAffordable", BuyType::Max, Category::Generator, {{R::Water, 4, 1.07f}}, {}, {{R::Water, 3}},
                false, {{R::Water, 3}}},
        BuyCase{"TenUnaffordableThoughOneIs", BuyType::Ten, Category::Producer, {{R::Water, 4, 1.07f}}, {},
                {{R::Water, 20}}, false, {{R::Water, 20}}},
        BuyCase{"HalfMaxOfFive", BuyType::HalfMax, Category::Job, {{R::Water, 1, 1.07f}}, {}, {{R::Water, 15}}, true,
                {{R::Water, 12}, {R::Root, 2}}},
        BuyCase{"SingleAtOwnedCount", BuyType::Single, Category::Generator, {{R::Water, 4, 1.07f}}, {},
                {{R::Root, 2}, {R::Water, 12}}, true, {{R::Root, 3}, {R::Water, 0}}},
        BuyCase{"TwoLinesBuyTheSmallerCount", BuyType::Max, Category::Generator,
                {{R::Water, 1, 1.07f}, {R::Leaf, 2, 1.07f}}, {}, {{R::Water, 15}, {R::Leaf, 12}}, true,
                {{R::Water, 9}, {R::Leaf, 0}, {R::Root, 3}}},
        BuyCase{"SecondLineUnaffordableChangesNothing", BuyType::Single, Category::Generator,
                {{R::Water, 1, 1.07f}, {R::Leaf, 2, 1.07f}}, {}, {{R::Water, 15}, {R::Leaf, 1}}, false,
                {{R::Water, 15}, {R::Leaf, 1}}},
        BuyCase{"LimitCapsTheQuantity", BuyType::Max, Category::Generator, {{R::Water, 4, 1.07f}},
                ResourceModel(R::Root, 2), {{R::Water, 40}}, true, {{R::Water, 28}, {R::Root, 2}}},
        BuyCase{"LimitReachedBuysNothingButSucceeds", BuyType::Single, Category::Generator, {{R::Water, 4, 1.07f}},
                ResourceModel(R::Root, 1), {{R::Root, 1}}, true, {{R::Root, 1}, {R::Water, 0}}},
        BuyCase{"LimitPassedSellsNothing", BuyType::Ten, Category::Generator, {{R::Water, 4, 1.07f}},
                ResourceModel(R::Root, 1), {{R::Root, 3}}, true, {{R::Root, 3}, {R::Water, 0}}},
        BuyCase{"ClickerPaysOneRunAndGainsNoUnits", BuyType::Max, Category::Action, {{R::Water, 5, 1.07f}}, {},
                {{R::Water, 12}}, true, {{R::Water, 7}}},
        BuyCase{"ClickerRunUnaffordable", BuyType::Single, Category::Action, {{R::Water, 5, 1.07f}}, {},
                {{R::Water, 4}}, false, {{R::Water, 4}}},
        BuyCase{"CappedClickerBelowLimitRuns", BuyType::Single, Category::Action, {{R::Soil, 10, 1.07f}},
                ResourceModel(R::ResetKnowledge, 1), {{R::Soil, 10}}, true, {{R::Soil, 0}}},
        BuyCase{"CappedClickerAtLimitIsRefused", BuyType::Single, Category::Action, {{R::Soil, 10, 1.07f}},
                ResourceModel(R::ResetKnowledge, 1), {{R::Root, 1}, {R::Soil, 100}}, false,
                {{R::Root, 1}, {R::Soil, 100}}},
        BuyCase{"FreeCappedClickerStillRuns", BuyType::Single, Category::Action, {}, ResourceModel(R::Root, 1),
                {{R::Root, 1}}, true, {{R::Root, 1}}}),
    [](const testing::TestParamInfo<BuyCase>& i) { return i.param.name; });

TEST_F(GameHandlerTest, ForestCostModifierScalesPricesAndZeroMeansNone) {
    Res().Set(R::Water, 10);
    Generator g = MakeGenerator(R::Root, Category::Generator, {{R::Water, 4, 1.07f}});
    // Keyed by the generator being bought, not by the resource paid: the first Root costs 4 x 1 x
    // 0.5 = 2.
    persist.GameData.CurrentForest->CostModifier[R::Root] = 0.5f;
    EXPECT_TRUE(handler.BuyGenerator(g));
    EXPECT_EQ(Res()[R::Water], 8.0);
    // Taken literally, 0 would make the unit free. It is read as 1 instead, so the second Root
    // costs 4 x 2 = 8 and uses up the balance.
    persist.GameData.CurrentForest->CostModifier[R::Root] = 0.0f;
    EXPECT_TRUE(handler.BuyGenerator(g)); // second unit at full price
    EXPECT_EQ(Res()[R::Water], 0.0);
}

TEST_F(GameHandlerTest, FreeWaterClickerAnnouncesWithoutChangingBalances) {
    Generator water = MakeGenerator(R::Water, Category::Action, {});
    EventProbe probe;
    EXPECT_TRUE(handler.BuyGenerator(water));
    // Not even a zero entry for Water may appear, though its balance is announced.
    EXPECT_EQ(Res().Count(), 0);
    EXPECT_EQ(probe.lines, (std::vector<std::string>{"balance:Water", "buy:Water"}));
}

TEST_F(GameHandlerTest, PurchaseAnnouncesEveryLineThenTheGenerator) {
    Res().Set(R::Water, 100);
    Res().Set(R::Leaf, 100);
    Generator g = MakeGenerator(R::Root, Category::Generator, {{R::Water, 1, 1.07f}, {R::Leaf, 1, 1.07f}});
    EventProbe probe;
    EXPECT_TRUE(handler.BuyGenerator(g));
    // Cost lines come first, in the order of the list, then the resource gained, then the purchase
    // itself.
    EXPECT_EQ(probe.lines,
              (std::vector<std::string>{"balance:Water", "balance:Leaf", "balance:Root", "buy:Root"}));
}

TEST_F(GameHandlerTest, ChangeBuyCountCyclesLabels) {
    EventProbe probe;
    std::vector<std::string> labels;
    // Each call moves to the next mode and returns that mode's label, so the first result is x10
    // and the fifth call is back at Single.
    for (int i = 0; i < 5; ++i) labels.push_back(handler.ChangeBuyCount());
    EXPECT_EQ(labels, (std::vector<std::string>{"x10", "x100", "1/2 Max", "Max", "x1"}));
    EXPECT_EQ(handler.BuyCount, BuyType::Single);
    EXPECT_EQ(probe.lines.size(), 5u);
}

// Passes through the ways a rule can end: met, unmet, naming an absent generator, already
// unlocked, and having an empty requirement set.
TEST_F(GameHandlerTest, UnlockRaisesOnceMarksCategoryAndRefreshesFilters) {
    auto& generators = persist.GameData.Generators;
    generators.push_back(MakeGenerator(R::Root, Category::Generator, {}));
    generators.push_back(MakeGenerator(R::Ants, Category::Job, {}));
    persist.GameData.SeenGeneratorCategory.assign(CategoryCount, false);
    int refreshes = 0;
    handler.SetRefreshFilters([&] { ++refreshes; });
    Res().Set(R::Water, 5);

    UnlockModel needsWater;
    needsWater.UnlockedGenerator = R::Root;
    needsWater.Requirements.emplace();
    // Exactly the 5 Water held, so this also shows that reaching the amount is enough.
    needsWater.Requirements->Set(R::Water, 5);
    UnlockModel needsLeaf;
    needsLeaf.UnlockedGenerator = R::Ants;
    needsLeaf.Requirements.emplace();
    needsLeaf.Requirements->Set(R::Leaf, 1);
    UnlockModel missing; // a generator this forest lacks
    missing.UnlockedGenerator = R::Woodpecker;
    UnlockModel always;
    always.UnlockedGenerator = R::Ants;
    always.Requirements.emplace(); // empty: always holds

    EventProbe probe;
    Verdalune::Engine::LogCapture log;
    // The unknown generator only logs a warning that names it; it raises no event and does not
    // count as a refresh.
    handler.CheckUnlocks(std::vector<UnlockModel>{needsWater, needsLeaf, missing});
    EXPECT_TRUE(generators[0].Unlocked);
    EXPECT_FALSE(generators[1].Unlocked);
    EXPECT_EQ(generators[0].State, GeneratorState::New);
    EXPECT_TRUE(persist.GameData.SeenGeneratorCategory[static_cast<int>(Category::Generator)]);
    EXPECT_FALSE(persist.GameData.SeenGeneratorCategory[static_cast<int>(Category::Job)]);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(probe.lines, (std::vector<std::string>{"unlocked:Root"}));
    EXPECT_TRUE(log.Contains(Verdalune::Engine::LogLevel::Warning, "Woodpecker"));

    probe.lines.clear();
    // The rule still holds, but Root is already unlocked, so neither the event nor the filter
    // refresh may come a second time.
    handler.CheckUnlocks(std::vector<UnlockModel>{needsWater});
    // An absent list of rules is accepted and does nothing.
    handler.CheckUnlocks(std::optional<std::vector<UnlockModel>>{});
    EXPECT_TRUE(probe.lines.empty());
    EXPECT_EQ(refreshes, 1);

    handler.CheckUnlocks(std::optional<std::vector<UnlockModel>>{{always}});
    EXPECT_TRUE(generators[1].Unlocked);
    EXPECT_EQ(probe.lines, (std::vector<std::string>{"unlocked:Ants"}));
}

// No EventProbe is made here on purpose: marking the category and refreshing the filters depend on
// someone listening to the unlock event, while the Unlocked flag does not.
TEST_F(GameHandlerTest, UnlockWithoutListenersStillUnlocksButMarksNothing) {
    persist.GameData.Generators.push_back(MakeGenerator(R::Root, Category::Generator, {}));
    persist.GameData.SeenGeneratorCategory.assign(CategoryCount, false);
    int refreshes = 0;
    handler.SetRefreshFilters([&] { ++refreshes; });
    // Requirements is left unset, which counts as met.
    UnlockModel rule;
    rule.UnlockedGenerator = R::Root;
    handler.CheckUnlocks(std::vector<UnlockModel>{rule});
    EXPECT_TRUE(persist.GameData.Generators[0].Unlocked);
    EXPECT_FALSE(persist.GameData.SeenGeneratorCategory[static_cast<int>(Category::Generator)]);
    EXPECT_EQ(refreshes, 0);
}

// The reward is 5 plus half the number of resets, with halves going to the even neighbour: 1 reset
// gives 5.5 and so 6, 3 resets give 6.5 and also 6, 5 resets give 7.5 and so 8. Ordinary rounding
// up would give 7 for 3 resets.
TEST_F(GameHandlerTest, ResetRewardRoundsHalvesToEven) {
    const std::vector<int> expected = {5, 6, 6, 6, 7, 8, 8, 8, 9, 10};
    for (int resets = 0; resets < 10; ++resets) {
        persist.GameData.ResetsCount = resets;
        EXPECT_EQ(handler.CalculateResetReward(), expected[static_cast<std::size_t>(resets)]) << resets;
    }
}

TEST_F(GameHandlerTest, StoryProgressRecordsOncePerForestAndLogsLaterPagesWhenReady) {
    persist.GameData.CurrentForest->Type = ForestType::Lakes;
    int logged = 0;
    handler.SetSeenNextStory([&] { ++logged; });
    handler.StoryProgressed(2); // analytics not ready yet
    GameHandler::AnalyticsInitialized = true;
    handler.StoryProgressed(1);
    handler.StoryProgressed(3);
    // Page 2 is already recorded, so both lists keep it once, in its first place.
    handler.StoryProgressed(2);
    // The flag is static and outlives this fixture; left on, it would change what later tests see.
    GameHandler::AnalyticsInitialized = false;
    EXPECT_EQ(logged, 2);
    // Page 2 is recorded although it came before analytics was ready: the flag governs the
    // callback, not the saved progress.
    EXPECT_EQ(std::vector<int>(persist.GameData.CurrentStory.begin(), persist.GameData.CurrentStory.end()),
              (std::vector<int>{2, 1, 3}));
    const auto* lakes = persist.GameData.StoryProgress.Find(ForestType::Lakes);
    ASSERT_NE(lakes, nullptr);
    EXPECT_EQ(std::vector<int>(lakes->begin(), lakes->end()), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(persist.GameData.StoryProgress.Count(), 1u);
}

TEST_F(GameHandlerTest, LocationChangeIsAnnounced) {
    EventProbe probe;
    handler.LocationChanged(Panels::Summary);
    EXPECT_EQ(probe.lines, (std::vector<std::string>{"panel:3"}));
}

TEST_F(GameHandlerTest, NoPurchaseOrCreditEverMakesANaNAndAnInfiniteBalanceBuysASaneAmount) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    // A long-played game: balances run to infinity. A Max press then bought
    // "infinitely many" (the count became the largest double) for an infinite
    // price, and infinity less infinity left the balance NaN, read as 0 at the
    // next start.
    struct Case {
        const char* name;
        BuyType mode;
        double balance, owned;
        bool bought;
        // Units are capped at MaxUnitsPerPress, and 1/2 Max takes half of that cap. With
        // infinitely many owned the next price is infinite as well, so the press is refused.
        double units; // bought by the press
    };
    const Case cases[] = {
        {"Max, infinite balance", BuyType::Max, inf, 12, true, GameHandler::MaxUnitsPerPress},
        {"1/2 Max, infinite balance", BuyType::HalfMax, inf, 12, true, GameHandler::MaxUnitsPerPress / 2},
        {"Max, infinite balance, nothing owned", BuyType::Max, inf, 0, true, GameHandler::MaxUnitsPerPress},
        {"Max, a balance too large to count", BuyType::Max, 1e308, 3, true, GameHandler::MaxUnitsPerPress},
        {"x100, infinite balance", BuyType::Hundred, inf, 12, true, 100},
        {"x1, infinitely many owned", BuyType::Single, inf, inf, false, 0},
        {"Max, infinitely many owned", BuyType::Max, inf, inf, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Res().Set(R::Water, c.balance);
        Res().Set(R::Root, c.owned);
        handler.BuyCount = c.mode;
        const Generator g = MakeGenerator(R::Root, Category::Generator, {{R::Water, 4, 1.07f}});
        EXPECT_EQ(handler.BuyGenerator(g), c.bought);
        EXPECT_FALSE(std::isnan(Res()[R::Water]));
        EXPECT_FALSE(std::isnan(Res()[R::Root]));
        EXPECT_GE(Res()[R::Water], 0.0);
        if (c.bought) {
            // Exact equality also proves that the capped count is small enough for a double to add
            // it to the owned units without loss.
            EXPECT_EQ(Res()[R::Root], c.owned + c.units);
            EXPECT_TRUE(std::isfinite(Res()[R::Root]));
            // Infinity less a finite price stays infinity. The 1e308 case is left out, since its
            // balance is finite and only has to stay at or above 0.
            if (c.balance == inf) {
                EXPECT_EQ(Res()[R::Water], inf);
            }
        } else {
            EXPECT_EQ(Res()[R::Water], c.balance);
        }
    }

    // Credits: a job of an infinite count with no production, a cost of infinity
    // taken from infinity; each is refused whole, and nothing becomes NaN.
    Res().Set(R::Water, inf);
    Res().Set(R::Leaf, 5);
    // Infinity times 0 is NaN, and NaN compares false with everything, so a bare check for a
    // result below zero would let it through. The sound Leaf line comes first to show that it is
    // held back too.
    EXPECT_FALSE(handler.AddToBalance({{R::Leaf, 1}, {R::Water, 2}}, inf, 0));
    EXPECT_FALSE(handler.AddToBalance({{R::Leaf, 1}, {R::Water, -inf}}, 1, 1));
    EXPECT_FALSE(handler.AddToBalance(ResourceModel(R::Water, -inf)));
    EXPECT_EQ(Res()[R::Water], inf);
    EXPECT_EQ(Res()[R::Leaf], 5.0);
    // Finite amounts still come and go on an infinite balance.
    EXPECT_TRUE(handler.AddToBalance({{R::Leaf, 1}, {R::Water, -7}}, 1, 1));
    EXPECT_EQ(Res()[R::Water], inf);
    EXPECT_EQ(Res()[R::Leaf], 6.0);
}
