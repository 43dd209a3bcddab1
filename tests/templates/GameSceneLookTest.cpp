#include "../support/Picture.h"
#include "../support/Screen.h"
#include "../support/TestGame.h"
#include "art/ArtNames.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "templates/Kit.h"
#include "ui/hint/HintPopUp.h"
#include "ui/HintsController.h"
#include "ui/PopUpController.h"

#include <gtest/gtest.h>
#include <string>

using namespace Verdalune;
using Testing::Distance;
using Testing::Keep;
namespace Kit = Templates::Kit;
namespace Theme = Templates::Theme;

using Testing::At;
using Testing::Distance;
using Testing::Keep;

// The screen as the kit draws it at 540 x 960: the background, a hint at a card,
// then a pop-up dimming all of it.
TEST(GameSceneLook, TheBackgroundAHintAndAPopUpLookAsDesigned) {
    Testing::TestGame game(Testing::TestClockStart(), App::RendererKind::Headless);
    game.Boot();
    Testing::Screen screen(game);
    Engine::GameObject& root = *screen.Find("Canvas/Root");

    // Something to point at: a card where the first generator row goes, a button in the top bar.
    const Theme::Region row{Theme::ScreenMargin, Theme::PanelContent.top + Theme::Gap,
                            Theme::ScreenWidth - 2 * Theme::ScreenMargin, 330};
    Engine::Image& card = Kit::Card(root, "Row", Kit::Place::Of(row));
    Kit::Label(card.gameObject(), "title", Kit::Place::Row(Theme::Padding, 60, 200, Theme::Padding), "Water",
               Theme::HeadingText);
    Kit::Icon(card.gameObject(), "Icon", Kit::Place::Left(Theme::Padding, 140, 140),
              Kit::Sprite(root, Art::BigPictureAtlases[0], "Water_big"));
    Kit::LeafButton(card.gameObject(), "actionButton",
                    Kit::Place::BottomRight(Theme::Padding, Theme::Padding, 260, 110), "Collect");
    Kit::RoundButton(root, "SettingsButton", Kit::Place::TopLeft(Theme::ScreenMargin, 20, 110, 110),
                     Kit::Sprite(root, Art::ForestUiAtlas, "panel_Forest"));
    UI::Hint::HintPopUp* hint = game.Get<HintsController>().ShowHint(
        card.transform(), HintsController::Hints::GetWater, UI::Hint::HintPopUp::Direction::Up);
    ASSERT_NE(hint, nullptr);
    screen.Seconds(0.5);
    const Engine::Bitmap hinted = screen.Picture();
    ASSERT_EQ(hinted.width, 540);
    Keep(hinted, "game_hint.png");

    // The forest behind everything, a parchment card, and the bubble below it in its own cream.
    EXPECT_LT(Distance(At(hinted, 540, 8), Theme::ForestTop), 24);
    EXPECT_LT(Distance(At(hinted, 700, Theme::PanelContent.top + 120), Theme::Parchment), 24);
    const Engine::Vector2 bubble = hint->bubble->Position();
    EXPECT_LT(Distance(At(hinted, bubble.x - 150, 1920 - bubble.y + 70), Theme::Bubble), 24);

    // A pop-up over it all: the screen dims, the card is parchment, its button leaf green.
    Engine::GameObject& controller = game.Get<UI::PopUpController>().gameObject();
    Engine::GameObject& window =
        game.app.ActiveScene()->CreateObject<Engine::RectTransform>("Window", &controller);
    controller.SetAsLastSibling(); // as showing a window does
    Kit::PopUpShell shell =
        Kit::PopUp(window, "While you were away", {880, 700}, {.confirmCaption = "Collect"});
    Kit::Label(*shell.content, "idleDescription", Kit::Place::Row(0, 200),
               "You were away:\n02:00:00\n\nYour forest brought you:",
               {Theme::TextBody, Theme::Moss, false, Engine::TextAlign::Center});
    Kit::Label(
        *shell.content, "idleIncomes", Kit::Place::Fill(0, 220, 0, 0),
        "<sprite name=\"Water_sicon\"> 1.25 million\n<sprite name=\"Root_sicon\"> 342",
        {Theme::TextHeading, Theme::LeafDeep, true, Engine::TextAlign::Center, Engine::TextVAlign::Top});
    screen.Seconds(0.5);
    const Engine::Bitmap dimmed = screen.Picture();
    Keep(dimmed, "game_popup.png");
    const Engine::Rgba before = At(hinted, 540, 8), after = At(dimmed, 540, 8);
    EXPECT_NEAR(after.g, before.g * 0.45, 6);
    EXPECT_LT(Distance(At(dimmed, 540, 1100), Theme::Parchment), 32);
    const Engine::Rect confirm = Kit::Rect(shell.confirmButton->gameObject()).WorldRect();
    EXPECT_LT(Distance(At(dimmed, confirm.center().x - 90, 1920 - confirm.center().y - 30), Theme::Leaf), 40);
}
