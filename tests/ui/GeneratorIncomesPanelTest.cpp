/*
 * Builds one income row for a resource and drives it through hidden, folded, unfolded and folded
 * again. The data goes in directly through DisplayData, while folding goes through taps on the
 * row's button, so both the texts and the input path are checked. One row serves the whole test,
 * so each step starts from the fold state the previous one left.
 */
#include "../support/StaticEvents.h"
#include "../support/GameFixture.h"
#include "engine/render/Png.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "model/ResourceTools.h"
#include "templates/Kit.h"
#include "ui/GeneratorIncomesPanel.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using namespace Verdalune;
using R = Model::ForestResources;
using Income = UI::GeneratorIncomesPanel;
using Testing::MainScreen;

namespace {

// A row as the summary makes one: from its factory, in a list of the panel area.
Income& MakeRow(MainScreen& game, R resource) {
    Income& row = *game.game.app.GameContainer()->Resolve<Income::Factory>()->Create();
    Engine::GameObject& area = Templates::Kit::Box(game.Main().gameObject(), "Summary",
                                                   Templates::Kit::Place::Of(Templates::Theme::PanelContent));
    row.gameObject().SetParent(&area, false);
    row.SetDisplayResource(resource);
    return row;
}

} // namespace

TEST(GeneratorIncomes, HiddenWithoutIncomeAndUnfoldingOneLinePerProducer) {
    MainScreen game(App::RendererKind::Headless);
    game.Data().CurrentForest->IncomeModifier[R::Water] = 1.5f;
    game.screen.Frames(1);
    Income& row = MakeRow(game, R::Water);
    // The later Tap and Shows calls find the row by this name, so a change to it breaks their
    // paths too.
    EXPECT_EQ(row.gameObject().name(), "GeneratorIncomesPanel_Water");
    row.DisplayData(0, {});
    EXPECT_FALSE(row.gameObject().activeSelf());

    // The three amounts add up to the 14 passed as the total: 12.5 + 2 - 0.5. The negative one
    // covers a producer that consumes Water.
    const Income::Production production{{R::Root, 12.5}, {R::RootCore, 2}, {R::PlanterAnt, -0.5}};
    row.DisplayData(14, production);
    ASSERT_TRUE(row.gameObject().activeSelf());
    EXPECT_EQ(MainScreen::Height(row), 240);
    EXPECT_FALSE(row.Unfolded());
    EXPECT_FALSE(game.Shows("GeneratorIncomesPanel_Water/Production"));
    EXPECT_EQ(row._ArrowImg->sprite(), row._ArrowDown);
    EXPECT_EQ(row._ResourceName->text(), "Water");
    EXPECT_EQ(row._TotalBonusAmount->text(), "x1.5");
    // The total appears as passed in: 14, not 14 x 1.5 = 21. The modifier only shows in its own
    // label.
    EXPECT_EQ(row._Income->text(),
              Utils::ResourceTools::IconAmountFormatted(R::Water, 14, 100, 100, "#FFFFFF", " ") + "/s");
    EXPECT_NE(row._ResourceIcon->sprite(), nullptr);
    std::string lines = "Produced by: \n";
    for (const auto& [resource, amount] : production)
        lines += Utils::ResourceTools::IconAmountFormatted(resource, amount, 100, 100, amount >= 0 ? "+" : "-", " ") +
                 "/s   Effectivness: x1\n";
    EXPECT_EQ(row.productionList->text(), lines);

    ASSERT_TRUE(game.Tap("GeneratorIncomesPanel_Water/mainButton"));
    EXPECT_TRUE(row.Unfolded());
    // Four lines of 80: the "Produced by:" heading and three producers, so 240 + 320 = 560.
    EXPECT_EQ(MainScreen::Height(row), 240 + 80 * 4);
    EXPECT_EQ(MainScreen::Height(*row.productionList->gameObject().parent()->GetComponent<Engine::RectTransform>()),
              80 * 4);
    EXPECT_TRUE(game.Shows("GeneratorIncomesPanel_Water/Production"));
    EXPECT_EQ(row._ArrowImg->sprite(), row._ArrowUp);
    game.screen.Frames(2);
    // The picture is written only when this variable names a folder; otherwise the test leaves no
    // file.
    if (const char* dir = std::getenv("VERDALUNE_SCREENSHOT_DIR")) {
        EXPECT_TRUE(Engine::SavePng(game.screen.Picture(), (std::filesystem::path(dir) / "income_row.png").string()));
    }

    ASSERT_TRUE(game.Tap("GeneratorIncomesPanel_Water/mainButton"));
    EXPECT_EQ(MainScreen::Height(row), 240);
    EXPECT_FALSE(game.Shows("GeneratorIncomesPanel_Water/Production"));

    // Shown again, it opens folded.
    ASSERT_TRUE(game.Tap("GeneratorIncomesPanel_Water/mainButton"));
    // The tap above left the row unfolded, so the folded state below must come from hiding and
    // showing it.
    row.gameObject().SetActive(false);
    row.gameObject().SetActive(true);
    EXPECT_FALSE(row.Unfolded());
    EXPECT_EQ(MainScreen::Height(row), 240);
}
