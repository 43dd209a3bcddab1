/*
 * Checks the kit's layout and controls on a bare scene, without starting the game. A fresh screen
 * for each test holds one canvas and one card; the tests build kit widgets on that card, then
 * compare world rectangles or play taps and drags through the scene's pointer. Places count y down
 * from the parent's top while world rectangles count y up from the canvas bottom, so the expected
 * numbers convert between the two. Input takes effect by running frames, whereas the list's
 * geometry is read after an explicit layout pass.
 */
#include "templates/Kit.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFrame.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

using namespace Verdalune;
namespace Kit = Templates::Kit;
using Engine::Rect;
using Engine::Vector2;

namespace {

// A screen of its own: one canvas, and a 1000 x 800 card 40 in from the left and 100 down from the top.
struct KitScreen {
    Engine::Scene scene{"Kit"};
    Engine::GameObject& canvas = scene.CreateObject<Engine::RectTransform>("Canvas");
    Engine::GameObject& card;

    // Members initialise in declaration order, so the scene and canvas exist by now. The comma
    // expression then adds the Canvas component before the card is created under it; reordering
    // the members would break this.
    KitScreen()
        : card((canvas.AddComponent<Engine::Canvas>(),
                Kit::Box(canvas, "Card", Kit::Place::TopLeft(40, 100, 1000, 800)))) {
        Engine::AttachUi(scene, nullptr);
    }
    Engine::Pointer& Pointer() { return Engine::Pointer::Of(scene); }
    // The pointer's frame state is renewed before the input is fed, so a press or release belongs
    // to the frame that runs next.
    void Frame(const std::function<void()>& input = {}) {
        Pointer().BeginFrame();
        if (input) input();
        scene.RunFrame(1.0f / 60);
    }
    // Press and release get a frame each, so the scene sees the pointer down before it sees it go
    // up.
    void Tap(Vector2 p) {
        Frame([&] { Pointer().Press(p); });
        Frame([&] { Pointer().Release(p); });
    }
    Rect WorldRect(Engine::GameObject& o) { return Kit::Rect(o).WorldRect(); }
};

} // namespace

TEST(Kit, PlacesMeasureFromTheEdgeTheyNameWithYDownFromTheTop) {
    // The card spans x 40..1040 and y 1020..1820 on the canvas (y up).
    struct Case {
        const char* name;
        Kit::Place place;
        Rect expected;
    };
    // Expected rectangles are x, y of the bottom edge, width, height. TopLeft: x is 40 + 10 = 50,
    // y is 1820 - 20 - 50 = 1750. Centre: the card's middle is (540, 1420), so x is 540 - 50 + 30
    // = 520 and y is 1420 - 25 - 40 = 1355; its offsets go right and down. Fill takes left, top,
    // right, bottom: 1000 - 10 - 30 = 960 wide, 800 - 20 - 40 = 740 high.
    const Case cases[] = {
        {"TopLeft", Kit::Place::TopLeft(10, 20, 100, 50), {50, 1750, 100, 50}},
        {"TopRight", Kit::Place::TopRight(10, 20, 100, 50), {930, 1750, 100, 50}},
        {"BottomLeft", Kit::Place::BottomLeft(10, 20, 100, 50), {50, 1040, 100, 50}},
        {"BottomRight", Kit::Place::BottomRight(10, 20, 100, 50), {930, 1040, 100, 50}},
        {"Top", Kit::Place::Top(20, 100, 50, 30), {520, 1750, 100, 50}},
        {"Bottom", Kit::Place::Bottom(20, 100, 50), {490, 1040, 100, 50}},
        {"Left", Kit::Place::Left(10, 100, 50, 40), {50, 1355, 100, 50}},
        {"Right", Kit::Place::Right(10, 100, 50), {930, 1395, 100, 50}},
        {"Centre", Kit::Place::Centre(100, 50, 30, 40), {520, 1355, 100, 50}},
        {"Fill", Kit::Place::Fill(10, 20, 30, 40), {50, 1060, 960, 740}},
        {"Row", Kit::Place::Row(20, 50, 10, 30), {50, 1750, 960, 50}},
        {"Of", Kit::Place::Of({10, 20, 100, 50}), {50, 1750, 100, 50}},
        {"Sized", Kit::Place::Sized(100, 50), {490, 1395, 100, 50}},
    };
    KitScreen s;
    for (const Case& c : cases) {
        Engine::GameObject& box = Kit::Box(s.card, c.name, c.place);
        EXPECT_EQ(s.WorldRect(box), c.expected) << c.name;
        // The world position is the centre.
        EXPECT_EQ(box.transform().Position(), c.expected.center()) << c.name;
    }
    // Stretched places follow their parent's size.
    Engine::GameObject& fill = Kit::Box(s.card, "Grows", Kit::Place::Fill(10, 20, 30, 40));
    // The card grows from 800 to 900 high after the box was made; the insets stay, so the box goes
    // from 740 to 900 - 20 - 40 = 840.
    Kit::Rect(s.card).SetSizeDelta({1000, 900});
    EXPECT_EQ(s.WorldRect(fill).height, 840);
}

TEST(Kit, ControlsAnswerTapsAnywhereOnThem) {
    KitScreen s;
    Kit::LabeledButton grow = Kit::LeafButton(s.card, "Grow", Kit::Place::TopLeft(40, 40, 300, 110), "Grow");
    int clicks = 0;
    Engine::Subscription counting = grow.button.onClick.Subscribe([&clicks] { ++clicks; });
    s.Tap(s.WorldRect(grow.caption.gameObject()).center()); // the caption lets the tap through to its button
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(grow.caption.gameObject().name(), "Caption");

    // The switch starts off: the first tap turns it on, the second turns it off again, and the
    // Track/On object must follow both times.
    Engine::Toggle& sound =
        Kit::Switch(s.card, "musicToggle", Kit::Place::TopLeft(40, 200, 440, 90), "Sound");
    Engine::GameObject* label = sound.gameObject().Find("Label");
    ASSERT_NE(label, nullptr);
    s.Tap(s.WorldRect(*label).center()); // the label is part of the switch
    EXPECT_TRUE(sound.isOn());
    EXPECT_TRUE(sound.gameObject().Find("Track/On")->activeSelf());
    s.Tap(s.WorldRect(*sound.gameObject().Find("Track")).center());
    EXPECT_FALSE(sound.isOn());
    EXPECT_FALSE(sound.gameObject().Find("Track/On")->activeSelf());

    Kit::IconButton album =
        Kit::RoundButton(s.card, "AlbumButton", Kit::Place::TopRight(20, 20, 110, 0), nullptr);
    EXPECT_EQ(s.WorldRect(album.button.gameObject()).size(), Vector2(110, 110)); // as tall as wide
    // The icon must not catch the pointer itself, or it would cover the button beneath it.
    EXPECT_FALSE(album.icon.raycastTarget());

    Engine::Slider& bar = Kit::Bar(s.card, "progress", Kit::Place::TopLeft(40, 400, 600, 34));
    // A quarter of the 600 wide bar is a fill of 150.
    bar.SetValue(0.25f);
    EXPECT_EQ(s.WorldRect(*bar.gameObject().Find("Fill")).width, 150);
}

TEST(Kit, AListStacksItsRowsFromTheTopAndScrollsWhatDoesNotFit) {
    KitScreen s;
    Kit::ScrollList list = Kit::List(s.card, "List", Kit::Place::Fill(), 10, {0, 0, 20, 20});
    // The rows ask for no width of their own; the list stretches them, as the width check below
    // expects.
    for (int i = 0; i < 6; ++i)
        Kit::Card(list.content.gameObject(), "Row" + std::to_string(i), Kit::Place::Sized(0, 200));
    // No frame has run yet, so without this the rows would be measured before being stacked.
    s.canvas.GetComponent<Engine::Canvas>()->UpdateLayout(); // as before every draw and tap
    const Rect view = list.viewport.WorldRect();
    const Rect first = s.WorldRect(list.content.gameObject().GetChild(0));
    const Rect second = s.WorldRect(list.content.gameObject().GetChild(1));
    EXPECT_EQ(first.y + first.height, view.y + view.height - 20); // the top padding
    EXPECT_EQ(first.width, view.width);                           // as wide as the list
    EXPECT_EQ(first.y - (second.y + second.height), 10);          // the spacing
    EXPECT_EQ(list.content.Size().y, 20 + 6 * 200 + 5 * 10 + 20);

    // The last row is below the bottom edge: out of reach until the list is dragged up.
    Engine::GameObject& last = list.content.gameObject().GetChild(5);
    // An empty result means no point of the row can be tapped. It starts 20 + 5 * 210 = 1070 below
    // the content's top, past the card's 800.
    EXPECT_FALSE(Engine::Canvas::FindTapPoint(last));
    const Vector2 from = view.center();
    s.Frame([&] { s.Pointer().Press(from); });
    // Eight steps of 60 end at 480, the point of release, so letting go adds no jump.
    for (int i = 1; i <= 8; ++i)
        s.Frame([&] { s.Pointer().Move(from + Vector2{0, 60.0f * i}); });
    s.Frame([&] { s.Pointer().Release(from + Vector2{0, 480}); });
    // Ends any leftover scrolling before the row is looked up again.
    list.scroll.StopMovement();
    EXPECT_TRUE(Engine::Canvas::FindTapPoint(last));
}
