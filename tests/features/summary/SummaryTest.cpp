#include "../../support/StaticEvents.h"
#include "../../support/GameFixture.h"
#include "engine/render/Png.h"
#include "engine/ui/Text.h"
#include "features/summary/SummaryController.h"
#include "model/ResourceTools.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using namespace Verdalune;
using R = Model::ForestResources;
using Testing::MainScreen;
using UI::SummaryController;

namespace {

using Production = SummaryController::Production;

std::string IncomeText(R resource, double income) {
    return Utils::ResourceTools::IconAmountFormatted(resource, income, 100, 100, "#FFFFFF", " ") + "/s";
}

// Three Root (a double production factor), four Leaf that also yield water
// here, a Branch unlocked but not owned, some Energy (its forest pays x0.5)
// and the ants that open the summary. Nothing has run yet.
struct SummaryGame : MainScreen {
    SummaryGame() : MainScreen(App::RendererKind::Headless) {
        Model::GameData& data = Data();
        for (R generator : {R::Root, R::Leaf, R::Branch}) Generator(generator).Unlocked = true;
        Generator(R::Leaf).Profits.emplace_back(R::Water, 1);
        data.Resources.Set(R::Water, 50);
        data.Resources.Set(R::Root, 3);
        data.Resources.Set(R::Leaf, 4);
        data.Resources.Set(R::Energy, 2);
        data.TemporaryProductionUpgrades[R::Root] = 2;
        data.CurrentForest->IncomeModifier[R::Energy] = 0.5f;
        screen.Frames(1);
        Handler().AddToBalance(Model::ResourceModel(R::Ants, 1));
    }
    SummaryController& Summary() { return game.Get<SummaryController>(); }
    void Open() { ASSERT_TRUE(Tap("LocationButton_Summary")); }
    std::string RowIncome(R resource) { return Summary().Row(resource)->_Income->text(); }
};

} // namespace

TEST(Summary, IncomePerResourceFromEveryOwnedGeneratorWithItsProducers) {
    {
        SummaryGame game;
        game.Open();
        SummaryController& summary = game.Summary();
        EXPECT_TRUE(summary.gameObject().activeSelf());
        // Root: 2 x 3 x 1 / 1 s; Leaf: 4 x 1 / 2 s. The clicker adds nothing, whatever Water holds.
        EXPECT_EQ(summary.Income(R::Water), 8);
        EXPECT_EQ(summary.Producers(R::Water), (Production{{R::Root, 6}, {R::Leaf, 2}}));
        // The forest's x0.5 is added to the factor of 1 here: 1.5 x 4 x 0.5 / 2 s.
        EXPECT_EQ(summary.Income(R::Energy), 1.5);
        // Unlocked with none owned: listed, at 0.
        EXPECT_EQ(summary.Producers(R::Leaf), (Production{{R::Branch, 0}}));
        EXPECT_EQ(summary.Income(R::Leaf), 0);
        EXPECT_TRUE(summary.Producers(R::Root).empty());

        // A row for everything held; only those with income show.
        for (R held : {R::Water, R::Root, R::Leaf, R::Energy, R::Ants}) ASSERT_NE(summary.Row(held), nullptr);
        EXPECT_EQ(summary.RowCount(), 5u);
        EXPECT_EQ(summary.Row(R::Branch), nullptr);
        EXPECT_TRUE(game.Shows("GeneratorIncomesPanel_Water"));
        EXPECT_TRUE(game.Shows("GeneratorIncomesPanel_Energy"));
        for (const char* hidden : {"GeneratorIncomesPanel_Root", "GeneratorIncomesPanel_Leaf", "GeneratorIncomesPanel_Ants"})
            EXPECT_FALSE(game.Shows(hidden)) << hidden;
        EXPECT_EQ(game.RowIncome(R::Water), IncomeText(R::Water, 8));
        EXPECT_EQ(game.RowIncome(R::Energy), IncomeText(R::Energy, 1.5));

        // A tap folds out the two producers of water.
        ASSERT_TRUE(game.Tap("GeneratorIncomesPanel_Water/mainButton"));
        EXPECT_EQ(MainScreen::Height(*summary.Row(R::Water)), 240 + 80 * 3);
        game.screen.Frames(2);
        if (const char* dir = std::getenv("VERDALUNE_SCREENSHOT_DIR")) {
            EXPECT_TRUE(Engine::SavePng(game.screen.Picture(), (std::filesystem::path(dir) / "summary.png").string()));
        }
        game.game.app.Quit();
    }
    Testing::ExpectNoStaticListeners();
}

TEST(Summary, FollowsBalancesWhileShownAndCatchesUpWhenShownAgain) {
    SummaryGame game;
    game.Open();
    SummaryController& summary = game.Summary();

    // A fourth Root: worked out at once; the water row keeps the figures it had
    // until water itself changes.
    game.Handler().AddToBalance(Model::ResourceModel(R::Root, 1));
    EXPECT_EQ(summary.Income(R::Water), 10);
    EXPECT_EQ(game.RowIncome(R::Water), IncomeText(R::Water, 8));
    game.Handler().AddToBalance(Model::ResourceModel(R::Water, 1));
    EXPECT_EQ(game.RowIncome(R::Water), IncomeText(R::Water, 10));

    // Something held for the first time gets its row, which stays.
    game.Handler().AddToBalance(Model::ResourceModel(R::Branch, 2));
    ASSERT_NE(summary.Row(R::Branch), nullptr);
    EXPECT_EQ(summary.Producers(R::Leaf), (Production{{R::Branch, 0.2}}));
    game.Handler().AddToBalance(Model::ResourceModel(R::Branch, -2));
    EXPECT_NE(summary.Row(R::Branch), nullptr);

    // Closed, it stops listening; shown again, it works everything out at once.
    const std::size_t listening = Core::GameHandler::OnUpdateBalance.ListenerCount();
    ASSERT_TRUE(game.Tap("LocationButton_Forest"));
    EXPECT_FALSE(summary.gameObject().activeSelf());
    EXPECT_EQ(Core::GameHandler::OnUpdateBalance.ListenerCount(), listening - 1);
    game.Handler().AddToBalance(Model::ResourceModel(R::Root, 1));
    EXPECT_EQ(summary.Income(R::Water), 10);
    game.Open();
    EXPECT_EQ(summary.Income(R::Water), 12);
    EXPECT_EQ(game.RowIncome(R::Water), IncomeText(R::Water, 12));
    EXPECT_EQ(Core::GameHandler::OnUpdateBalance.ListenerCount(), listening);
}
