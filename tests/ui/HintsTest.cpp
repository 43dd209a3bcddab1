/*
 * Drives hints through a booted test game, reading results from the scene tree, the settings store
 * and canvas positions. Going through HintsController adds the once-per-install rule, kept as a
 * setting, and the hint's own text; tests of placement and lifetime call HintPopUp::Factory
 * directly, so they can make bubbles freely with their own words. Either way the bubble becomes a
 * child of the target, which is why counting the target's children tells whether a hint is up.
 * Frames and seconds pass only when a test asks its Screen for them.
 */
#include "../support/Screen.h"
#include "../support/StaticEvents.h"
#include "../support/TestGame.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "templates/Kit.h"
#include "ui/Hint/HintPopUp.h"
#include "ui/HintsController.h"

#include <gtest/gtest.h>

using namespace Verdalune;
using Hints = HintsController::Hints;
using UI::Hint::HintPopUp;
using Direction = HintPopUp::Direction;

namespace {

// Something on the screen for a hint to point at, centred at (x, y) in canvas units (y up).
Engine::Transform& Target(Testing::Screen& screen, float x, float y) {
    // Root must already exist, so the game has to be booted before this is called. The box is 120
    // by 120 and placed by its lower left corner: (540, 1200) puts that corner at (480, 1140).
    Engine::GameObject& root = *screen.Find("Canvas/Root");
    return Templates::Kit::Box(root, "Target", Templates::Kit::Place::BottomLeft(x - 60, y - 60, 120, 120))
        .transform();
}

// The cast is unchecked: pass only components whose object was created with a RectTransform.
Engine::RectTransform& Rt(Engine::Component& c) {
    return static_cast<Engine::RectTransform&>(c.transform());
}

} // namespace

TEST(Hints, EachIsShownOncePerInstallAlsoAcrossRestarts) {
    // Declared outside the block because the second game below starts from this one's data
    // directory.
    Testing::TestGame game;
    {
        game.Boot();
        Testing::Screen screen(game);
        // Made when something first asks for it (the story handler, at start), on the composition root.
        EXPECT_TRUE(game.app.GameContainer()->IsBuilt<HintsController>());
        HintsController& hints = game.Get<HintsController>();
        EXPECT_EQ(hints.gameObject().name(), "CompositionRoot");

        Engine::Transform& target = Target(screen, 540, 1200);
        HintPopUp* first = hints.ShowHint(target, Hints::GetWater, Direction::Up);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->gameObject().name(), "HintPopUp");
        EXPECT_EQ(first->gameObject().parent(), &target.gameObject());
        EXPECT_EQ(first->description->text(), "Water is base of life, tap here to collect first drops");
        EXPECT_EQ(game.app.Settings().GetInt("GetWater"), 1);
        // The refused call returns null and adds nothing, so the child count stays at the one
        // bubble from before.
        EXPECT_EQ(hints.ShowHint(target, Hints::GetWater, Direction::Up), nullptr);
        EXPECT_EQ(target.gameObject().childCount(), 1u);
        game.app.Quit();
    }
    Testing::TestGame again(Testing::TestGame::Setup{.dataDirectory = game.dir.path()});
    again.Boot();
    Testing::Screen screen(again);
    HintsController& hints = again.Get<HintsController>();
    Engine::Transform& target = Target(screen, 540, 1200);
    EXPECT_EQ(hints.ShowHint(target, Hints::GetWater, Direction::Up), nullptr);
    // Each hint has its own record: having seen GetWater does not hold back ShowStory.
    HintPopUp* story = hints.ShowHint(target, Hints::ShowStory, Direction::Right);
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->description->text(), "Story unlocked, tap here to see it");
    EXPECT_EQ(HintsController::GetHintDescription(Hints::NewLocation),
              "New location unlocked! Check out what it brings to you");
    // A number without a description yields an empty string rather than failing.
    EXPECT_EQ(HintsController::GetHintDescription(static_cast<Hints>(7)), "");

    // A cleared settings store shows them again.
    again.app.Settings().DeleteAll();
    // The same controller object answers differently once the store is empty, so a copy of the
    // shown hints kept in the controller would break this.
    EXPECT_NE(hints.ShowHint(target, Hints::GetWater, Direction::Up), nullptr);
    again.app.Quit();
    // Static events outlive a game, so a listener left behind here would still be called in the
    // tests that run after this one.
    Testing::ExpectNoStaticListeners();
}

TEST(Hints, ABubbleSitsBesideItsTargetWithThePointerOfItsDirection) {
    struct Case {
        Direction direction;
        Engine::Vector2 offset;
        const char* arrow;
        float targetX; // with room on the bubble's side
    };
    // The direction is where the pointer points, so the bubble lies on the opposite side. With y
    // up, Up at (540, 960) puts the bubble below, at (540, 810); Left at x 400 puts it at 700, and
    // Right at x 680 puts it at 380.
    const Case cases[] = {
        {Direction::Up, {0, -150}, "upArrow", 540},
        {Direction::Left, {300, 0}, "leftArrow", 400},
        {Direction::Right, {-300, 0}, "rightArrow", 680},
    };
    Testing::TestGame game;
    game.Boot();
    Testing::Screen screen(game);
    auto& factory = *game.app.GameContainer()->Resolve<HintPopUp::Factory>();
    for (const Case& c : cases) {
        Engine::Transform& target = Target(screen, c.targetX, 960);
        HintPopUp& hint = *factory.Create(&target, c.direction, "Look here");
        EXPECT_EQ(hint.gameObject().parent(), &target.gameObject());
        EXPECT_EQ(hint.transform().Position(), target.Position() + c.offset) << c.arrow;
        EXPECT_EQ(hint.description->text(), "Look here");
        // Exactly the arrow named in the case may be active; the other two have to be switched
        // off.
        for (Engine::Image* arrow : {hint.upArrow, hint.leftArrow, hint.rightArrow})
            EXPECT_EQ(arrow->gameObject().activeSelf(), arrow->gameObject().name() == c.arrow)
                << c.arrow << ": " << arrow->gameObject().name();
        // With room around it nothing needs to move.
        EXPECT_EQ(hint.bubble->Position(), hint.transform().Position());
    }
}

TEST(Hints, ABubbleNearAnEdgeStaysOnScreenAndStillPointsAtItsTarget) {
    Testing::TestGame game;
    game.Boot();
    Testing::Screen screen(game);
    auto& factory = *game.app.GameContainer()->Resolve<HintPopUp::Factory>();
    // rect() is measured from Position(), so their sum gives the bubble's edges on the 1080 by
    // 1920 canvas. All four edges are checked, with touching the border allowed.
    const auto onScreen = [](const HintPopUp& hint) {
        const Engine::Rect r = hint.bubble->rect();
        const Engine::Vector2 c = hint.bubble->Position();
        return c.x + r.x >= 0 && c.y + r.y >= 0 && c.x + r.x + r.width <= 1080 &&
               c.y + r.y + r.height <= 1920;
    };

    // Below a target at the right edge: it slides left, its pointer slides right to stay under the target.
    Engine::Transform& corner = Target(screen, 1000, 1700);
    HintPopUp& below = *factory.Create(&corner, Direction::Up, "Water is base of life");
    // The hint's own transform keeps the plain offset, here (1000, 1550). Only the bubble and
    // arrow inside it shift, so the hint's position alone does not tell where the bubble is drawn.
    EXPECT_EQ(below.transform().Position(), corner.Position() + Engine::Vector2(0, -150));
    EXPECT_TRUE(onScreen(below));
    EXPECT_GT(Rt(*below.upArrow).Position().x, below.bubble->Position().x);
    EXPECT_TRUE(below.upArrow->gameObject().activeSelf());

    // Pointing right at a tab at the bottom left: it slides in from the left and up off the
    // bottom edge, its pointer moving down its right edge towards the tab.
    Engine::Transform& tab = Target(screen, 200, 85);
    HintPopUp& side = *factory.Create(&tab, Direction::Right, "New location unlocked!");
    // The unshifted centre is (-100, 85), itself off the canvas, so this case needs a move on both
    // axes.
    EXPECT_EQ(side.transform().Position(), tab.Position() + Engine::Vector2(-300, 0));
    EXPECT_TRUE(onScreen(side));
    EXPECT_TRUE(side.rightArrow->gameObject().activeSelf());
    const Engine::Vector2 centre = side.bubble->Position();
    const Engine::Vector2 tip = Rt(*side.rightArrow).Position();
    EXPECT_GT(tip.x, centre.x);
    EXPECT_LT(tip.y, centre.y);
    // The pointer has to end nearer the tab's height than the bubble's centre does; it need not be
    // exactly level with it.
    EXPECT_LT(std::abs(tip.y - tab.Position().y), std::abs(centre.y - tab.Position().y));
}

TEST(Hints, ABubbleGoesAwayAfterFourSecondsOrWithItsTarget) {
    Testing::TestGame game;
    game.Boot();
    Testing::Screen screen(game);
    auto& factory = *game.app.GameContainer()->Resolve<HintPopUp::Factory>();
    Engine::Transform& target = Target(screen, 540, 960);
    factory.Create(&target, Direction::Up, "Soon gone");
    screen.Seconds(3.9);
    EXPECT_EQ(target.gameObject().childCount(), 1u);
    // 3.9 + 0.15 = 4.05 seconds, just past the four-second life.
    screen.Seconds(0.15);
    EXPECT_EQ(target.gameObject().childCount(), 0u);

    Engine::Transform& other = Target(screen, 540, 960);
    factory.Create(&other, Direction::Left, "Gone with it");
    screen.Frame();
    Engine::Component::Destroy(other.gameObject());
    // Runs past the four seconds as well, so a timer that outlived the destroyed bubble would fire
    // within the test.
    screen.Seconds(5);
    EXPECT_EQ(screen.Find("Canvas/Root/Target/HintPopUp"), nullptr);
}
