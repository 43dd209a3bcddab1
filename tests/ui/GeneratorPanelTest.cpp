#include "../support/StaticEvents.h"
#include "../support/GameFixture.h"
#include "economy/GeneratorHandler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "model/Consts.h"
#include "model/Extensions.h"
#include "model/ResourceTools.h"
#include "ui/GeneratorPanel.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace Verdalune;
using R = Model::ForestResources;
using Model::GeneratorState;
using Row = UI::GeneratorPanel;
using Testing::MainScreen;

namespace {

std::string Text(MainScreen& game, const std::string& path) { return game.Get<Engine::Text>(path).text(); }

std::string Price(R resource, double amount, std::string_view icon = "#FFFFFF") {
    return Utils::ResourceTools::IconAmountFormatted(resource, amount, 130, 110, icon, " ");
}

Engine::Text& CostText(Row& row, R resource) { return *row.costSlots.Find(resource)->costText; }

} // namespace

TEST(GeneratorRow, ShowsItsGeneratorAndGrowsWithItsPriceLines) {
    {
        MainScreen game;
        game.Generator(R::Root).Unlocked = true;
        game.Generator(R::Bark).Unlocked = true;
        game.screen.Frames(1);

        Row& water = game.Get<Row>("WaterGenerator");
        EXPECT_EQ(Text(game, "WaterGenerator/title"), "Water");
        EXPECT_EQ(Text(game, "WaterGenerator/description"), "Collect water, it's a base of life");
        // A clicker buys one run: no count, no prices, no bar and time for a run this short.
        EXPECT_FALSE(game.Shows("WaterGenerator/countLable"));
        EXPECT_FALSE(game.Shows("WaterGenerator/costPanel"));
        EXPECT_FALSE(game.Shows("WaterGenerator/Info/progress"));
        // Every row is as tall whatever its prices: they share one line (the template's heights).
        EXPECT_EQ(water.DefaultHeight, 204);
        EXPECT_EQ(water.HieghtIncreasePerSlot, 0);
        EXPECT_EQ(MainScreen::Height(water), water.DefaultHeight);
        // A clicker owns nothing: it says what one press makes.
        EXPECT_FALSE(game.Shows("WaterGenerator/Info/owned"));
        EXPECT_EQ(Engine::StripRichText(Text(game, "WaterGenerator/Info/output")), "+1 a press");

        Row& root = game.Get<Row>("RootGenerator");
        EXPECT_EQ(Text(game, "RootGenerator/title"), "Root");
        EXPECT_EQ(root.imageFrame->color(), Core::Consts::CategoryColors[2]);
        EXPECT_EQ(root.progress->fillRect()->gameObject().GetComponent<Engine::Image>()->color(),
                  Utils::Extensions::GetColor(Model::Category::Generator));
        EXPECT_NE(root.resourceImage->sprite(), nullptr);
        EXPECT_EQ(MainScreen::Height(root), root.DefaultHeight + root.HieghtIncreasePerSlot);
        // None owned yet: what one would make.
        EXPECT_EQ(Engine::StripRichText(Text(game, "RootGenerator/Info/owned")), "0 owned");
        EXPECT_EQ(Engine::StripRichText(Text(game, "RootGenerator/Info/output")), "+1/s each");
        Row& bark = game.Get<Row>("BarkGenerator");
        EXPECT_EQ(MainScreen::Height(bark), bark.DefaultHeight + 2 * bark.HieghtIncreasePerSlot);
        EXPECT_EQ(bark.costSlots.Count(), 2u);
        EXPECT_TRUE(game.Shows("BarkGenerator/costPanel/CostPanelSlot_Leaf/costText"));
        // Locked generators have their rows, hidden.
        EXPECT_FALSE(game.Shows("LeafGenerator"));
        EXPECT_EQ(game.List().GeneratrorPanels().size(), game.Handler().GeneratorHandlerList().size());
        game.game.app.Quit();
    }
    Testing::ExpectNoStaticListeners();
}

// What one press buys, capped by a limit, and how big counts are written.
TEST(GeneratorRow, CountLabelFollowsTheBuyCountTheLimitAndItsScale) {
    struct Case {
        double limit, owned;
        int presses; // of the buy-count button from x1
        const char* label;
    } const cases[] = {
        {5, 0, 2, "x5"},     // x100 capped at 5
        {5, 3, 1, "x2"},     // x10 capped at what is left
        {5, 5, 0, "x0"},     // the limit reached
        {5, 7, 0, "x-2"},    // and passed
        {0, 0, 1, "x10"},    // a limit of 0 caps nothing
        {1e6, 0, 4, "x1000000"},         // Max capped: a whole number up to a million
        {1e6 + 1, 0, 4, "x1.00million"}, // scaled above
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MainScreen game;
        Model::Generator& root = game.Generator(R::Root);
        root.Unlocked = true;
        root.Limit = Model::ResourceModel(R::Root, c.limit);
        game.Data().Resources.Set(R::Root, c.owned);
        game.Data().Resources.Set(R::Water, 1e15);
        game.screen.Frames(1);
        for (int i = 0; i < c.presses; ++i) ASSERT_TRUE(game.Tap("BuyCountButton"));
        EXPECT_EQ(Text(game, "RootGenerator/countLable"), c.label);
    }
}

TEST(GeneratorRow, PricesTakeTheForestsCostModifierAndAZeroOneCountsAsOne) {
    for (const auto& [modifier, price] : {std::pair{0.0f, 4.0}, {2.0f, 8.0}, {0.5f, 2.0}}) {
        MainScreen game;
        game.Generator(R::Root).Unlocked = true;
        game.Data().CurrentForest->CostModifier[R::Root] = modifier;
        game.screen.Frames(1);
        EXPECT_EQ(CostText(game.Get<Row>("RootGenerator"), R::Water).text(), Price(R::Water, price)) << modifier;
    }
}

TEST(GeneratorRow, PricesAndStateFollowTheBalances) {
    MainScreen game;
    game.Generator(R::Root).Unlocked = true;
    game.Data().Resources.Set(R::Water, 2);
    game.screen.Frames(1);
    Row& root = game.Get<Row>("RootGenerator");
    Engine::Text& price = CostText(root, R::Water);
    // New until pressed, whatever the balances.
    EXPECT_EQ(root.backgroundImage->color(), Core::Consts::NewColor);
    EXPECT_EQ(root.title->color(), Core::Consts::NewColor);
    EXPECT_EQ(price.color(), Row::UnaffordableColor);

    ASSERT_TRUE(game.Reveal("RootGenerator/actionButton"));
    ASSERT_TRUE(game.Tap("RootGenerator/actionButton")); // cannot pay: buys nothing, leaves New
    EXPECT_EQ(game.Data().Resources[R::Root], 0);
    EXPECT_EQ(game.Generator(R::Root).State, GeneratorState::Default);
    EXPECT_EQ(root.backgroundImage->color(), Core::Consts::DefaultColor);
    EXPECT_EQ(root.title->color(), Core::Consts::DefaultColor);

    // Two drops more: affordable, green.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(game.Tap("WaterGenerator/actionButton"));
        game.screen.Frames(1);
    }
    EXPECT_EQ(game.Data().Resources[R::Water], 4);
    EXPECT_EQ(price.color(), Row::AffordableColor);
    EXPECT_EQ(root.countLable->color(), Row::AffordableColor);
    EXPECT_EQ(root.resourcesFulfilled, 1);
    EXPECT_EQ(game.Generator(R::Root).State, GeneratorState::CanBuy);
    EXPECT_EQ(root.backgroundImage->color(), Core::Consts::CanBuyColor);
    EXPECT_EQ(root.title->color(), Row::AffordableColor);

    // Bought: the next one costs twice as much and is out of reach again.
    ASSERT_TRUE(game.Tap("RootGenerator/actionButton"));
    EXPECT_EQ(game.Data().Resources[R::Root], 1);
    EXPECT_EQ(price.text(), Price(R::Water, 8));
    EXPECT_EQ(price.color(), Row::UnaffordableColor);
    EXPECT_EQ(game.Generator(R::Root).State, GeneratorState::Default);
    EXPECT_EQ(root.backgroundImage->color(), Core::Consts::DefaultColor);
}

// A clicker with prices (Fruit): a press while its run goes on buys nothing; an
// idle one pays, starts the run and greys the prices until a balance event after
// the run, here the Fruit it yields, prices the next run.
TEST(GeneratorRow, AClickerPaysForOneRunAndGreysItsPricesWhileItRuns) {
    MainScreen game;
    game.Generator(R::Fruit).Unlocked = true;
    game.Generator(R::Fruit).State = GeneratorState::Default;
    game.Data().Resources.Set(R::Energy, 50000);
    game.Data().Resources.Set(R::Water, 5000);
    game.screen.Frames(1);
    Row& fruit = game.Get<Row>("FruitGenerator");
    EXPECT_EQ(CostText(fruit, R::Energy).color(), Row::AffordableColor);
    EXPECT_EQ(game.Generator(R::Fruit).State, GeneratorState::CanBuy);

    ASSERT_TRUE(game.Reveal("FruitGenerator/actionButton"));
    ASSERT_TRUE(game.Tap("FruitGenerator/actionButton"));
    EXPECT_EQ(game.Data().Resources[R::Energy], 30000);
    EXPECT_EQ(game.Data().Resources[R::Water], 3000);
    EXPECT_TRUE(fruit.GeneratorHandler()->TimerStarted());
    for (R cost : {R::Energy, R::Water}) {
        EXPECT_EQ(CostText(fruit, cost).color(), Row::GreyedColor);
        EXPECT_EQ(CostText(fruit, cost).text(), Price(cost, cost == R::Energy ? 20000 : 2000, "#4C4C4C"));
    }
    EXPECT_EQ(fruit.resourcesFulfilled, 0);

    game.screen.Seconds(10);
    ASSERT_TRUE(game.Tap("FruitGenerator/actionButton")); // still running
    EXPECT_EQ(game.Data().Resources[R::Energy], 30000);
    game.Handler().AddToBalance(Model::ResourceModel(R::Energy, 1)); // a price's balance moves: still grey
    EXPECT_EQ(CostText(fruit, R::Energy).color(), Row::GreyedColor);

    game.screen.Seconds(21); // the run ends with one Fruit, which prices the second run
    EXPECT_EQ(game.Data().Resources[R::Fruit], 1);
    EXPECT_FALSE(fruit.GeneratorHandler()->TimerStarted());
    EXPECT_EQ(CostText(fruit, R::Energy).text(), Price(R::Energy, 40000));
    EXPECT_EQ(CostText(fruit, R::Energy).color(), Row::UnaffordableColor);
    game.Handler().AddToBalance(Model::ResourceModel(R::Energy, 10000));
    EXPECT_EQ(CostText(fruit, R::Energy).color(), Row::AffordableColor);
    EXPECT_EQ(CostText(fruit, R::Water).color(), Row::UnaffordableColor);
}

TEST(GeneratorRow, TheBarShowsTheCycleAndTheTimeLeftReadsHoursToTenths) {
    struct Case {
        float cycle, current;
        float progress;
        const char* left;
    } const cases[] = {
        {10, 5, 0.5f, "00:00:05.0"},
        {0.25f, 0.1f, 1, "00:00:00.1"},                // 0.3 s or less: a full bar
        {0.3f, 0.15f, 0.5f, "00:00:00.1"},             // the float nearest 0.3 is a little more
        {std::nextafter(0.3f, 0.0f), 0.1f, 1, "00:00:00.2"}, // 0.19999998 s is 200 ms
        {100, 0.5f, 0.01f, "00:01:39.5"},              // 0.5 % shows as 1 %
        {3723.5f, 0, 0, "01:02:03.5"},
        {2.0f, 0.96875f, 0.484375f, "00:00:01.3"},     // 1.03125 s: 31 ms, its first digit
        {90000, 0, 0, "01:00:00.0"},                   // whole days dropped
    };
    MainScreen game;
    game.Generator(R::Root).Unlocked = true; // none owned: its timer stands, or runs a frame and stops
    game.screen.Frames(1);
    Row& root = game.Get<Row>("RootGenerator");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        Model::Generator& g = game.Generator(R::Root);
        g.TimerInSeconds = c.cycle;
        g.TimerCurrent = c.current;
        game.screen.Frames(1);
        EXPECT_FLOAT_EQ(root.progress->value(), c.progress);
        EXPECT_EQ(root.timeLeft->text(), c.left);
        game.screen.Frames(1); // a job in progress without units stops
    }
    EXPECT_EQ(Row::TimeLeftText(1.03125), "00:00:01.3");
    EXPECT_EQ(Row::TimeLeftText(0.045), "00:00:00.4");
}

TEST(GeneratorRow, ALimitedActionsButtonIsOffWhileItsLimitIsReached) {
    MainScreen game;
    game.Generator(R::ResetKnowledge).Unlocked = true;
    game.screen.Frames(1);
    Engine::Button& button = game.Get<Engine::Button>("ResetKnowledgeGenerator/actionButton");
    game.Handler().AddToBalance(Model::ResourceModel(R::ResetKnowledge, 1));
    EXPECT_FALSE(button.interactable());
    game.Handler().AddToBalance(Model::ResourceModel(R::ResetKnowledge, -1));
    EXPECT_TRUE(button.interactable());
}
