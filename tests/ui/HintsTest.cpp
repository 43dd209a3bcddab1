#include "../support/Picture.h"
#include "../support/Screen.h"
#include "../support/StaticEvents.h"
#include "../support/TestGame.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "templates/Kit.h"
#include "templates/Theme.h"
#include "ui/hint/HintKeepOut.h"
#include "ui/hint/HintLayer.h"
#include "ui/hint/HintPopUp.h"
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

// The game's own screen put away: the bubbles meet only what a test puts there.
void EmptyScreen(Testing::Screen& screen) {
    for (const char* part : {"Canvas/Root/MainPanelController", "Canvas/Root/ResourcesPanel",
                             "Canvas/Root/StoryHandler", "Canvas/Root/TaskPanelController"})
        screen.Find(part)->SetActive(false);
}

bool Apart(const Engine::Rect& a, const Engine::Rect& b) {
    return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
}

} // namespace

TEST(Hints, EachIsShownOncePerInstallAlsoAcrossRestarts) {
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
    HintPopUp* story = hints.ShowHint(target, Hints::ShowStory, Direction::Right);
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->description->text(), "Story unlocked, tap here to see it");
    EXPECT_EQ(HintsController::GetHintDescription(Hints::NewLocation),
              "New location unlocked! Check out what it brings to you");
    EXPECT_EQ(HintsController::GetHintDescription(static_cast<Hints>(7)), "");

    // A cleared settings store shows them again: one at a time, this one once the story's has gone.
    again.app.Settings().DeleteAll();
    EXPECT_EQ(hints.ShowHint(target, Hints::GetWater, Direction::Up), nullptr);
    EXPECT_EQ(hints.ShowHint(target, Hints::GetWater, Direction::Up), nullptr); // waits once
    EXPECT_EQ(again.app.Settings().GetInt("GetWater", 0), 0) << "marked when it shows";
    screen.Seconds(HintPopUp::LifeSeconds + 0.1);
    EXPECT_EQ(again.app.Settings().GetInt("GetWater", 0), 1);
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < target.gameObject().childCount(); ++i)
        shown.push_back(target.gameObject().GetChild(i).GetComponent<HintPopUp>()->description->text());
    EXPECT_EQ(shown, std::vector<std::string>{"Water is base of life, tap here to collect first drops"});
    again.app.Quit();
    Testing::ExpectNoStaticListeners();
}

TEST(Hints, ABubbleSitsBesideItsTargetWithThePointerOfItsDirection) {
    struct Case {
        Direction direction;
        Engine::Vector2 offset;
        const char* arrow;
        float targetX; // with room on the bubble's side
    };
    const Case cases[] = {
        {Direction::Up, {0, -150}, "upArrow", 540},
        {Direction::Left, {300, 0}, "leftArrow", 400},
        {Direction::Right, {-300, 0}, "rightArrow", 680},
    };
    Testing::TestGame game;
    game.Boot();
    Testing::Screen screen(game);
    EmptyScreen(screen);
    auto& factory = *game.app.GameContainer()->Resolve<HintPopUp::Factory>();
    for (const Case& c : cases) {
        Engine::Transform& target = Target(screen, c.targetX, 960);
        HintPopUp& hint = *factory.Create(&target, c.direction, "Look here");
        EXPECT_EQ(hint.gameObject().parent(), &target.gameObject());
        EXPECT_EQ(hint.transform().Position(), target.Position() + c.offset) << c.arrow;
        EXPECT_EQ(hint.description->text(), "Look here");
        for (Engine::Image* arrow : {hint.upArrow, hint.leftArrow, hint.rightArrow})
            EXPECT_EQ(arrow->gameObject().activeSelf(), arrow->gameObject().name() == c.arrow)
                << c.arrow << ": " << arrow->gameObject().name();
        // With room around it nothing needs to move.
        EXPECT_EQ(hint.bubble->Position(), hint.transform().Position());
        Engine::Component::DestroyImmediate(target.gameObject()); // bubbles keep clear of each other
    }
}

TEST(Hints, ABubbleNearAnEdgeStaysOnScreenAndStillPointsAtItsTarget) {
    Testing::TestGame game;
    game.Boot();
    Testing::Screen screen(game);
    EmptyScreen(screen);
    auto& factory = *game.app.GameContainer()->Resolve<HintPopUp::Factory>();
    const auto onScreen = [](const HintPopUp& hint) {
        const Engine::Rect r = hint.bubble->rect();
        const Engine::Vector2 c = hint.bubble->Position();
        return c.x + r.x >= 0 && c.y + r.y >= 0 && c.x + r.x + r.width <= 1080 &&
               c.y + r.y + r.height <= 1920;
    };

    // Below a target at the right edge: it slides left, its pointer slides right to stay under the target.
    Engine::Transform& corner = Target(screen, 1000, 1700);
    HintPopUp& below = *factory.Create(&corner, Direction::Up, "Water is base of life");
    EXPECT_EQ(below.transform().Position(), corner.Position() + Engine::Vector2(0, -150));
    EXPECT_TRUE(onScreen(below));
    EXPECT_GT(Rt(*below.upArrow).Position().x, below.bubble->Position().x);
    EXPECT_TRUE(below.upArrow->gameObject().activeSelf());
    Engine::Component::DestroyImmediate(corner.gameObject()); // bubbles keep clear of each other

    // Pointing right at a tab in the bottom-left corner: kept on screen on its left it would cover
    // the tab, so it takes a side that leaves the tab free, with the pointer of that side aimed at it.
    Engine::Transform& tab = Target(screen, 200, 85);
    HintPopUp& side = *factory.Create(&tab, Direction::Right, "New location unlocked!");
    EXPECT_EQ(side.transform().Position(), tab.Position() + Engine::Vector2(-300, 0));
    EXPECT_TRUE(onScreen(side));
    EXPECT_NE(side.PlacedSide(), HintPopUp::Side::Left);
    EXPECT_TRUE(Apart(side.bubble->WorldRect(), Rt(tab).WorldRect()));
    int pointers = 0;
    for (Engine::Image* arrow : {side.upArrow, side.leftArrow, side.rightArrow, side.downArrow}) {
        if (!arrow->gameObject().activeSelf()) continue;
        ++pointers;
        const Engine::Vector2 d = Rt(*arrow).Position() - tab.Position();
        const Engine::Vector2 c = side.bubble->Position() - tab.Position();
        EXPECT_LT(d.Magnitude(), c.Magnitude()) << arrow->gameObject().name() << " points at the tab";
    }
    EXPECT_EQ(pointers, 1);
}

// What a bubble keeps clear of: what it points at, a part kept clear of hints (the tab bar), and
// words that came to lie under it; it takes another side and turns its pointer that way.
TEST(Hints, ABubbleKeepsClearOfItsAimTheKeptClearBarAndNewRows) {
    namespace Kit = Templates::Kit;
    using Kit::Place;
    Testing::TestGame game;
    game.Boot();
    Testing::Screen screen(game);
    EmptyScreen(screen);
    auto& factory = *game.app.GameContainer()->Resolve<HintPopUp::Factory>();
    Engine::GameObject& root = *screen.Find("Canvas/Root");
    const auto card = [](HintPopUp& h) { return h.bubble->WorldRect(); };

    // A tab in a bar at the foot of the screen that no hint may cover: the bubble sits above the bar.
    Engine::GameObject& bar = Kit::Box(root, "Bar", Place::BottomLeft(0, 0, 1080, 150));
    bar.AddComponent<UI::Hint::HintKeepOut>();
    Engine::GameObject& tab = Kit::Box(bar, "Tab", Place::BottomLeft(240, 10, 180, 130));
    HintPopUp& above = *factory.Create(&tab.transform(), Direction::Right, "New location unlocked!");
    screen.Frame();
    EXPECT_TRUE(Apart(card(above), Rt(bar.transform()).WorldRect())) << "off the bar";
    EXPECT_EQ(above.PlacedSide(), HintPopUp::Side::Above);
    EXPECT_TRUE(above.downArrow->gameObject().activeSelf());
    EXPECT_FALSE(above.rightArrow->gameObject().activeSelf());
    Engine::Component::Destroy(bar);

    // A row whose button the preferred place would cover: it moves beside the button, on the row.
    Engine::GameObject& row = Kit::Box(root, "Row", Place::TopLeft(40, 600, 1000, 230));
    Engine::GameObject& button = Kit::Box(row, "Button", Place::BottomRight(20, 20, 230, 84));
    HintPopUp& aimed = *factory.Create(&row.transform(), Direction::Up, "Tap the button");
    aimed.AimAt(Rt(button.transform()));
    screen.Frame();
    EXPECT_TRUE(Apart(card(aimed), Rt(button.transform()).WorldRect()));
    // Then a row comes under it: it moves off the new row.
    const Engine::Rect before = card(aimed);
    Engine::GameObject& later = Kit::Box(root, "LaterRow", Place::TopLeft(40, 846, 1000, 230));
    Kit::Label(later, "title", Place::Fill(20, 20, 20, 20), "A new row with its words all over it",
               Templates::Theme::HeadingText);
    screen.Frame();
    EXPECT_TRUE(Apart(card(aimed), Rt(later.transform()).WorldRect()))
        << "from " << before.y << " to " << card(aimed).y;
    EXPECT_TRUE(Apart(card(aimed), Rt(button.transform()).WorldRect()));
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

// A row with a later row over the place its bubble takes, both inside a hint layer (on the
// left of the screen, clear of the game's own first hint).
TEST(Hints, InAHintLayerTheBubbleIsDrawnOverLaterRowsAndFollowsItsTargetsLife) {
    namespace Kit = Templates::Kit;
    using Kit::Place;
    Testing::TestGame game(Testing::TestGame::Setup{.renderer = App::RendererKind::Headless});
    game.Boot();
    Testing::Screen screen(game);
    auto& factory = *game.app.GameContainer()->Resolve<HintPopUp::Factory>();
    Engine::GameObject& layer = Kit::Box(*screen.Find("Canvas/Root"), "Layer", Place::Fill());
    layer.AddComponent<UI::Hint::HintLayer>();
    Engine::GameObject& list = Kit::Box(layer, "List", Place::Fill());
    Engine::GameObject& group = Kit::Box(list, "Group", Place::Fill());
    Engine::GameObject& row = Kit::Box(group, "Row", Place::TopLeft(40, 600, 1000, 300));
    Engine::GameObject& button = Kit::Box(row, "Button", Place::TopLeft(40, 200, 260, 90));
    Kit::Panel(list, "LaterRow", Place::TopLeft(40, 920, 1000, 300), Templates::Theme::LeafLook);

    HintPopUp& hint = *factory.Create(&row.transform(), Direction::Up, "Tap the button");
    EXPECT_EQ(hint.gameObject().parent(), &row) << "the pop-up itself stays with its target";
    hint.AimAt(Rt(button.transform()));
    screen.Frames(20); // grown in
    ASSERT_EQ(hint.bubble->gameObject().parent(), &layer);

    // Its pointer's tip just under the button, at the button's middle.
    const Engine::Rect aim = Rt(button.transform()).WorldRect();
    auto& arrow = Rt(*hint.upArrow);
    EXPECT_NEAR(arrow.Position().x, aim.x + aim.width / 2, 1);
    const float tip = arrow.Position().y + arrow.Size().y / 2;
    EXPECT_LT(tip, aim.y);
    EXPECT_GT(tip, aim.y - 20);

    // Where the bubble and the later row overlap, the bubble shows.
    const Engine::Rect drawn = hint.bubble->WorldRect();
    const Engine::Vector2 probe{drawn.x + 24, 1920 - (drawn.y + 24)}; // inside its card, clear of the text
    ASSERT_GT(probe.y, 920.0f) << "the probe lies on the later row";
    Engine::Bitmap picture = screen.Picture();
    Testing::Keep(picture, "hint-layer.png");
    EXPECT_LT(Testing::Distance(Testing::At(picture, probe.x, probe.y), Templates::Theme::Bubble), 24);

    // Hidden with its row, and faded with the groups above it.
    row.SetActive(false);
    EXPECT_FALSE(hint.bubble->gameObject().activeInHierarchy());
    row.SetActive(true);
    screen.Frame();
    EXPECT_TRUE(hint.bubble->gameObject().activeInHierarchy());
    auto& fade = group.AddComponent<Engine::CanvasGroup>();
    fade.SetAlpha(0);
    screen.Frame();
    EXPECT_GT(Testing::Distance(Testing::At(screen.Picture(), probe.x, probe.y), Templates::Theme::Bubble), 24);
    fade.SetAlpha(1);
    screen.Frame();

    // Gone with its row.
    Engine::Component::Destroy(row);
    screen.Frame();
    EXPECT_EQ(screen.Find("Canvas/Root/Layer/bubble"), nullptr);
    EXPECT_EQ(layer.childCount(), 1u);
}
