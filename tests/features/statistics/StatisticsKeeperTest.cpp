// What the statistics keeper counts as the game plays: rises of a balance (not
// what a load or a migration puts there), the best income of the generators
// against the summary's own figure, knowledge bought, presses on the screen,
// and the time; kept in its file each time the game saves.
#include "../../support/GameFixture.h"
#include "features/statistics/StatisticsKeeper.h"
#include "features/summary/SummaryController.h"
#include "persistence/StatisticsFile.h"

#include <gtest/gtest.h>

using namespace Verdalune;
using R = Model::ForestResources;
using Testing::MainScreen;

namespace {

TEST(StatisticsKeeper, CountsRisesTheBestIncomeKnowledgeAndPressesAndWritesThemWhenTheGameSaves) {
    MainScreen game;
    Core::StatisticsKeeper& keeper = game.game.Get<Core::StatisticsKeeper>();
    const Model::Statistics& s = keeper.Current();
    EXPECT_EQ(s.CountingSince, Testing::TestClockStart().Ticks()) << "a first run starts the counting";
    EXPECT_TRUE(s.ForestsVisited[Model::ForestType::Regular]);
    const double loaded = game.Data().Resources.Get(R::Water);
    EXPECT_EQ(s.TotalMade[R::Water], 0) << "what the game starts with was not made";
    EXPECT_EQ(s.HighestBalance[R::Water], loaded);

    game.Handler().AddToBalance(Model::ResourceModel(R::Water, 100));
    game.Handler().AddToBalance(Model::ResourceModel(R::Water, -60));
    game.Handler().AddToBalance(Model::ResourceModel(R::Water, 25));
    EXPECT_EQ(s.TotalMade[R::Water], 125) << "rises add up, spending takes nothing off";
    EXPECT_EQ(s.HighestBalance[R::Water], loaded + 100);

    // Roots that make water: the best income is the summary's figure at its highest.
    game.Generator(R::Root).Unlocked = true;
    game.Data().Resources.Set(R::Root, 40);
    double income = 0;
    UI::SummaryController::ForEachIncome(game.Data(), [&](R produced, R, double rate) {
        if (produced == R::Water) income += rate;
    });
    ASSERT_GT(income, 0);
    game.screen.Seconds(1.1);
    EXPECT_DOUBLE_EQ(s.BestIncome[R::Water], income);
    game.Data().Resources.Set(R::Root, 1);
    game.screen.Seconds(1.1);
    EXPECT_DOUBLE_EQ(s.BestIncome[R::Water], income) << "the best, not the last";

    game.Data().WispKnowledge.front().Unlocked = true;
    game.screen.Seconds(1.1);
    EXPECT_EQ(s.KnowledgeBought, 1);

    const std::int64_t taps = s.Taps;
    game.screen.TapAt({540, 960});
    game.screen.TapAt({100, 100});
    EXPECT_EQ(s.Taps, taps + 2);
    EXPECT_GT(s.SecondsPlayed, 3);
    EXPECT_EQ(s.SecondsInForest, s.SecondsPlayed);

    game.Persist().Save();
    const std::optional<Model::Statistics> written = Core::StatisticsFile::Load(keeper.FilePath());
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, s);
    game.game.app.Quit();
}

TEST(StatisticsKeeper, ALoadPutsBalancesBackWithoutCountingThemAsMade) {
    MainScreen game;
    Core::StatisticsKeeper& keeper = game.game.Get<Core::StatisticsKeeper>();
    game.Handler().AddToBalance(Model::ResourceModel(R::Water, 10));
    game.Persist().Save();
    game.Handler().AddToBalance(Model::ResourceModel(R::Water, -10));
    // The app back from the background reads the save again: the ten drops come back, unmade.
    game.Persist().Load();
    game.Handler().AddToBalance(Model::ResourceModel(R::Water, 1));
    EXPECT_EQ(keeper.Current().TotalMade[R::Water], 11);
    game.game.app.Quit();
}

} // namespace
