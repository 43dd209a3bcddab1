/*
 * Drives UI widgets with simulated pointer input and reads back click counters, positions and
 * sizes. A test builds its objects in a UiTestScene, directly or through ScrollFixture, then taps,
 * drags or steps frames by hand; the layout tests use no pointer and call UpdateLayout before they
 * measure. Objects are placed by their centres, with y growing upwards, so a box at y 960 that is
 * 600 high runs from 660 to 1260. Glides and springs need time to pass, which the scroll tests
 * supply as loops of empty frames, thirty for half a second.
 */
#include "UiTestScene.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

using namespace Verdalune::Engine;
using Verdalune::Engine::Testing::UiTestScene;

namespace {

// The static_cast is not verified at run time, so o must have been created with a RectTransform;
// with another kind of transform the behaviour is undefined.
RectTransform& Rt(GameObject& o) { return static_cast<RectTransform&>(o.transform()); }

} // namespace

TEST(PointerInput, ATapGoesToTheTopMostTargetAndFiresOnReleaseInside) {
    UiTestScene ui;
    int below = 0, above = 0;
    // Below spans x 340 to 740 and Above spans 440 to 840, so x 500 lies in both and x 360 only in
    // Below.
    ui.MakeButton("Below", ui.canvasObject, {540, 960}, {400, 200}, below);
    ui.MakeButton("Above", ui.canvasObject, {640, 960}, {400, 200}, above);

    ui.Tap({500, 960}); // both overlap here: the later sibling is on top
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    ui.Tap({360, 960}); // only the lower one
    EXPECT_EQ(below, 1);

    // Released outside: no click. A small wobble inside still clicks.
    ui.Frame([&] { ui.pointer.Press({700, 960}); });
    // The buttons end at y 1060, so a release at 1300 is outside even though the press was inside.
    ui.Frame([&] { ui.pointer.Release({700, 1300}); });
    ui.Frame([&] { ui.pointer.Press({700, 960}); });
    ui.Frame([&] { ui.pointer.Move({705, 966}); });
    ui.Frame([&] { ui.pointer.Release({705, 966}); });
    // One from the first tap and one from the wobble of 5 by 6 units; the press that was let go
    // outside adds nothing.
    EXPECT_EQ(above, 2);

    // The frame flags the touch effect reads.
    ui.Frame([&] { ui.pointer.Press({100, 200}); });
    EXPECT_TRUE(ui.pointer.PressedThisFrame());
    EXPECT_EQ(ui.pointer.PressPosition(), Vector2(100, 200));
    ui.Frame();
    // The press flag lasts for a single frame, while IsDown stays true for as long as the finger
    // is held. No release has been sent here.
    EXPECT_FALSE(ui.pointer.PressedThisFrame());
    EXPECT_TRUE(ui.pointer.IsDown());
}

TEST(PointerInput, CanvasGroupsAndDisabledButtonsDecideWhoGetsTheTap) {
    UiTestScene ui;
    int back = 0, front = 0;
    // Back covers y 660 to 1260 and Inner covers 1150 to 1250, so a tap at y 1200 could reach
    // either, depending on the overlay between them. A tap at y 960 misses Inner and meets the
    // overlay's bare panel.
    ui.MakeButton("Back", ui.canvasObject, {540, 960}, {600, 600}, back);
    GameObject& overlay = ui.Panel("Overlay", ui.canvasObject, {540, 960}, {800, 800});
    Button& inner = ui.MakeButton("Inner", overlay, {540, 1200}, {200, 100}, front);
    CanvasGroup& group = overlay.AddComponent<CanvasGroup>();

    ui.Tap({540, 960}); // the overlay's panel blocks the button behind it
    EXPECT_EQ(back, 0);

    group.SetAlpha(0);
    group.SetBlocksRaycasts(false); // a closed panel lets taps through
    ui.Tap({540, 960});
    ui.Tap({540, 1200});
    // Both taps fell through, the one at y 1200 as well: the group's setting also takes the button
    // inside it out of the way.
    EXPECT_EQ(back, 2);
    EXPECT_EQ(front, 0);

    group.SetAlpha(1);
    group.SetBlocksRaycasts(true);
    group.SetInteractable(false); // inert but still in the way
    ui.Tap({540, 1200});
    ui.Tap({540, 960});
    // Blocking and reacting are separate settings. With blocking on and interaction off, neither
    // the inner button nor the one behind gets the tap.
    EXPECT_EQ(front, 0);
    EXPECT_EQ(back, 2);
    // The inner button's own flag has not been turned off yet, so the answer takes in the group
    // above it.
    EXPECT_FALSE(inner.IsInteractable());

    group.SetInteractable(true);
    inner.SetInteractable(false);
    ui.Tap({540, 1200});
    EXPECT_EQ(front, 0);
    inner.RefreshLook(true);
    EXPECT_LT(inner.targetGraphic()->stateTint().a, 1.0f); // a visible disabled look
    inner.SetInteractable(true);
    ui.Tap({540, 1200});
    EXPECT_EQ(front, 1);

    overlay.SetActive(false);
    ui.Tap({540, 1200});
    EXPECT_EQ(front, 1);
    // Two taps that passed the transparent overlay plus this last one. It also shows that the tap
    // on the disabled inner button stopped there instead of reaching Back.
    EXPECT_EQ(back, 3);
}

namespace {

// A ready-made list for the scroll tests, with one click counter per row. Each test makes its own,
// because scrolling, velocity and counts carry over from one gesture to the next.
struct ScrollFixture {
    UiTestScene ui;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    // Sized for all the rows before a button exists and never grown: the buttons count into these
    // elements by reference, and a reallocation would leave the references dangling.
    std::vector<int> clicks = std::vector<int>(20, 0);

    // A 600-high viewport centred at y 960 over 20 rows of 100 with 10 between.
    ScrollFixture() {
        GameObject& view = ui.Panel("Scroll", ui.canvasObject, {540, 960}, {800, 600});
        view.AddComponent<RectMask2D>();
        scroll = &view.AddComponent<ScrollRect>();
        GameObject& c = ui.scene.CreateObject<RectTransform>("Content", &view);
        content = &Rt(c);
        // Anchored along the view's top edge with its pivot at its own top, the content takes the
        // view's width, and anchoredPosition().y reads as the distance scrolled: 0 at the top,
        // 1590 at the bottom.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 0});
        content->SetAnchoredPosition({0, 0});
        auto& layout = c.AddComponent<VerticalLayoutGroup>();
        layout.spacing = 10;
        // The rows keep their own height of 100, and the fitter below makes the content as tall as
        // rows and gaps together.
        layout.childControlHeight = false;
        c.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        for (int i = 0; i < 20; ++i) {
            Button& b = ui.MakeButton("Row" + std::to_string(i), c, {540, 960}, {800, 100}, clicks[i]);
            (void)b;
        }
        scroll->SetContent(content);
        // Rows must be in their places before the first tap or measurement.
        ui.canvas.UpdateLayout();
    }
    // World y of the centre of the view's top row slot k (0 = top).
    static float SlotY(int k) { return 1260 - 50 - 110.0f * static_cast<float>(k); }
};

} // namespace

TEST(ScrollView, TapsReachRowsOnlyInsideTheViewAndDragsScrollInsteadOfClicking) {
    ScrollFixture f;
    EXPECT_FLOAT_EQ(f.content->Size().y, 20 * 100 + 19 * 10);

    f.ui.Tap({540, ScrollFixture::SlotY(0)});
    f.ui.Tap({540, ScrollFixture::SlotY(2)});
    EXPECT_EQ(f.clicks[0], 1);
    EXPECT_EQ(f.clicks[2], 1);
    // Row 7 lies below the view, clipped: a tap there hits nothing.
    f.ui.Tap({540, ScrollFixture::SlotY(7)});
    // Slot 7 is at y 440, while the view ends at 660.
    EXPECT_EQ(f.clicks[7], 0);

    // Dragging up by three rows scrolls; the row pressed first does not fire.
    f.ui.Drag({540, ScrollFixture::SlotY(4)}, {540, ScrollFixture::SlotY(4) + 330});
    // Also covers the rows the finger passed over on its way up.
    for (int c : f.clicks) EXPECT_LE(c, 1);
    EXPECT_EQ(f.clicks[4], 0);
    // Has to come before the position is read and the next tap is made, or the fling would carry
    // the list on and another row could reach the top slot.
    f.scroll->StopMovement();
    // Followed the finger, plus one frame of fling after the release.
    EXPECT_GE(f.content->anchoredPosition().y, 329);
    EXPECT_LT(f.content->anchoredPosition().y, 380);
    f.ui.Tap({540, ScrollFixture::SlotY(0)});
    // At an offset of 330 row 3 spans y 1160 to 1260. It still contains the tap at 1210 anywhere
    // in the range of offsets accepted above.
    EXPECT_EQ(f.clicks[3], 1); // what now sits in the top slot
    EXPECT_LT(f.scroll->verticalNormalizedPosition(), 1.0f);
    EXPECT_GT(f.scroll->verticalNormalizedPosition(), 0.0f);
}

TEST(ScrollView, TapPointsExistOnlyForWhatIsVisibleAndUncovered) {
    ScrollFixture f;
    GameObject& content = f.content->gameObject();
    auto visible = Canvas::FindTapPoint(content.GetChild(1));
    // The result is an optional, so it must hold a point before it is dereferenced.
    ASSERT_TRUE(visible.has_value());
    f.ui.Tap(*visible);
    EXPECT_EQ(f.clicks[1], 1);
    EXPECT_FALSE(Canvas::FindTapPoint(content.GetChild(12)).has_value()); // clipped away
    // Row 5 is cut by the view's bottom edge: the visible strip is found.
    auto cut = Canvas::FindTapPoint(content.GetChild(5));
    ASSERT_TRUE(cut.has_value());
    // Row 5 is centred on 660 and spans 610 to 710, so only its upper half is in view and its own
    // centre lies right on the edge.
    EXPECT_GE(cut->y, 660.0f);
    // A panel over the view covers every row.
    f.ui.Panel("Cover", f.ui.canvasObject, {540, 960}, {1000, 1000});
    // The cover is a later sibling of the view, so it lies on top, and it is larger on both axes.
    EXPECT_FALSE(Canvas::FindTapPoint(content.GetChild(1)).has_value());
}

TEST(ScrollView, FlingsSlowDownAndEndsSpringBack) {
    ScrollFixture f;
    f.ui.Drag({540, 800}, {540, 1100}, 3); // fast: 300 units in 4 frames
    // Read before any empty frame runs, so that what the glide adds can be told apart from the
    // drag.
    const float released = f.content->anchoredPosition().y;
    EXPECT_GT(f.scroll->velocity().y, 0);
    for (int i = 0; i < 30; ++i) f.ui.Frame();
    const float later = f.content->anchoredPosition().y;
    EXPECT_GT(later, released + 50); // kept going
    for (int i = 0; i < 300; ++i) f.ui.Frame();
    // An exact comparison: the slowing must end in a true zero, not in an ever smaller speed.
    EXPECT_EQ(f.scroll->velocity().y, 0); // and stopped

    // Pulled down past the top, it returns to the top.
    f.scroll->SetVerticalNormalizedPosition(1);
    // Normalized position 1 is the top and 0 the bottom, the reverse of the offset, which grows
    // downwards through the list.
    EXPECT_NEAR(f.content->anchoredPosition().y, 0, 0.01);
    f.ui.Drag({540, 900}, {540, 700}, 4);
    // The finger went 200 down from the top. The list has to give by more than 10 but by less than
    // the whole 200.
    EXPECT_LT(f.content->anchoredPosition().y, -10);
    EXPECT_GT(f.content->anchoredPosition().y, -200); // resisted
    for (int i = 0; i < 60; ++i) f.ui.Frame();
    EXPECT_NEAR(f.content->anchoredPosition().y, 0, 0.5);

    // The mouse wheel scrolls by notches and stops at the ends.
    f.scroll->SetVerticalNormalizedPosition(1);
    f.ui.Frame([&] { f.ui.pointer.Wheel({540, 960}, -2); });
    EXPECT_NEAR(f.content->anchoredPosition().y, 2 * f.scroll->scrollSensitivity, 0.01);
    f.ui.Frame([&] { f.ui.pointer.Wheel({540, 960}, 5); });
    // Five notches up from an offset of two would overshoot by three; the wheel stops at the end
    // with no overshoot to spring back from.
    EXPECT_NEAR(f.content->anchoredPosition().y, 0, 0.01);
    f.ui.Frame([&] { f.ui.pointer.Wheel({540, 100}, -2); }); // not over the view
    EXPECT_NEAR(f.content->anchoredPosition().y, 0, 0.01);

    f.scroll->SetVerticalNormalizedPosition(0); // the bottom
    EXPECT_NEAR(f.content->anchoredPosition().y, 2190 - 600, 0.5);
    EXPECT_NEAR(f.scroll->verticalNormalizedPosition(), 0, 1e-4);
}

// A drag moves the list about as far as the finger went; a fling glides a little, and is over
// within half a second; a finger that rested before it lifted flings nothing.
TEST(ScrollView, ADragGoesAsFarAsTheFingerAndAFlingIsOverInHalfASecond) {
    struct Case {
        const char* what;
        int moves;      // frames of equal steps over 300 units
        bool restFirst; // the finger stops for a few frames before it lifts
        // Bounds on the list's offset thirty frames after the release. The finger travels 300, so
        // 390 in the first case leaves up to 90 for the glide.
        float least, most;
    } const cases[] = {
        {"an even drag, lifted a frame after it stopped", 10, false, 300, 390},
        {"a quick fling, lifted as it moves", 3, false, 330, 800},
        {"a drag that came to rest", 10, true, 299, 301},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new list for each case, so no offset or speed is left from the one before.
        ScrollFixture f;
        const Vector2 from{540, 800};
        f.ui.Frame([&] { f.ui.pointer.Press(from); });
        // Ten moves of 30 units or three of 100. The last one lands on the full 300 in both.
        for (int i = 1; i <= c.moves; ++i)
            f.ui.Frame([&] { f.ui.pointer.Move({from.x, from.y + 300.0f * i / c.moves}); });
        // Frames without a move let the finger's speed die away before the release, so nothing is
        // left to fling.
        if (c.restFirst) f.ui.Frame(), f.ui.Frame(), f.ui.Frame();
        const Vector2 to{from.x, from.y + 300};
        if (c.moves == 3)
            f.ui.Frame([&] { f.ui.pointer.Move(to), f.ui.pointer.Release(to); }); // lifted moving
        else
            f.ui.Frame([&] { f.ui.pointer.Release(to); });
        for (int i = 0; i < 30; ++i) f.ui.Frame();
        const float half = f.content->anchoredPosition().y;
        EXPECT_GE(half, c.least);
        EXPECT_LE(half, c.most);
        for (int i = 0; i < 30; ++i) f.ui.Frame();
        // The first thirty frames must have used up the glide: thirty more may shift the list by 2
        // units at most.
        EXPECT_NEAR(f.content->anchoredPosition().y, half, 2) << "still gliding after half a second";
        EXPECT_EQ(f.scroll->velocity().y, 0);
    }
}

TEST(Widgets, ToggleNotifiesChangesButNotSilentSets) {
    UiTestScene ui;
    GameObject& o = ui.Panel("Toggle", ui.canvasObject, {540, 960}, {200, 100});
    Toggle& t = o.AddComponent<Toggle>();
    GameObject& check = ui.Panel("Check", o, {540, 960}, {50, 50});
    t.SetGraphic(check.GetComponent<Image>());
    std::vector<bool> heard;
    // heard is declared before the subscription that writes to it, so it is destroyed after it.
    const Subscription hearing = t.onValueChanged.Subscribe([&heard](bool v) { heard.push_back(v); });

    ui.Tap({540, 960});
    EXPECT_TRUE(t.isOn());
    EXPECT_TRUE(check.activeSelf());
    t.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check.activeSelf());
    t.SetIsOn(false); // no change, no call
    t.SetIsOn(true);
    // One call from the tap and one from the last set. The silent set and the set to the value
    // already held add none.
    EXPECT_EQ(heard, (std::vector<bool>{true, true}));
}

TEST(Widgets, SliderFillFollowsTheValue) {
    UiTestScene ui;
    GameObject& bar = ui.Box("Bar", ui.canvasObject, {540, 960}, {400, 40});
    Slider& s = bar.AddComponent<Slider>();
    GameObject& fill = ui.Panel("Fill", bar, {540, 960}, {10, 10});
    s.SetFillRect(&Rt(fill));
    // The last two values lie outside the slider's range: 7 fills all 400 units and -1 fills none,
    // while 0.25 fills 100.
    for (float v : {0.0f, 0.25f, 1.0f, 7.0f, -1.0f}) {
        s.SetValue(v);
        const float clamped = std::clamp(v, 0.0f, 1.0f);
        EXPECT_FLOAT_EQ(Rt(fill).Size().x, 400 * clamped);
        // The bar's left edge, 540 less half of 400. The fill grows to the right from there,
        // whatever the value.
        EXPECT_FLOAT_EQ(Rt(fill).WorldRect().x, 340);
    }
}

TEST(Layout, GroupsPlaceChildrenAndSkipIgnoredOnes) {
    UiTestScene ui;
    GameObject& list = ui.Box("List", ui.canvasObject, {540, 960}, {500, 10});
    auto& v = list.AddComponent<VerticalLayoutGroup>();
    // The two sides come first, then 20 above the first child and 30 below the last.
    v.padding = Padding{10, 10, 20, 30};
    v.spacing = 5;
    v.childControlHeight = true;
    list.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    GameObject& a = ui.Box("A", list, {0, 0}, {10, 40});
    GameObject& b = ui.Box("B", list, {0, 0}, {10, 40});
    // The preferred height takes the place of the box's own 40.
    b.AddComponent<LayoutElement>().preferredHeight = 100;
    GameObject& floating = ui.Box("Floating", list, {111, 222}, {33, 44});
    floating.AddComponent<LayoutElement>().ignoreLayout = true;
    GameObject& hidden = ui.Box("Hidden", list, {0, 0}, {10, 40});
    hidden.SetActive(false);
    ui.canvas.UpdateLayout();

    const Rect lr = Rt(list).WorldRect();
    // 195 in all. The floating and the hidden child add neither height nor a gap.
    EXPECT_FLOAT_EQ(lr.height, 20 + 40 + 5 + 100 + 30);
    const Rect ar = Rt(a).WorldRect(), br = Rt(b).WorldRect();
    EXPECT_FLOAT_EQ(ar.width, 480);
    EXPECT_FLOAT_EQ(ar.y + ar.height, lr.y + lr.height - 20);
    EXPECT_FLOAT_EQ(br.y + br.height, ar.y - 5);
    EXPECT_FLOAT_EQ(br.height, 100);
    EXPECT_EQ(Rt(floating).Position(), Vector2(111, 222));

    GameObject& grid = ui.Box("Grid", ui.canvasObject, {540, 960}, {400, 400});
    auto& g = grid.AddComponent<GridLayoutGroup>();
    g.cellSize = {100, 50};
    g.spacing = {10, 20};
    g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g.constraintCount = 2;
    std::vector<GameObject*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(&ui.Box("Cell", grid, {0, 0}, {1, 1}));
    ui.canvas.UpdateLayout();
    const Rect gr = Rt(grid).WorldRect();
    // Index 3 in two columns is the second cell of the second row: one cell and gap across (100 +
    // 10) and one down (50 + 20).
    const Rect c3 = Rt(*cells[3]).WorldRect();
    EXPECT_FLOAT_EQ(c3.x, gr.x + 110);
    EXPECT_FLOAT_EQ(c3.y + c3.height, gr.y + gr.height - 70);
    EXPECT_FLOAT_EQ(g.PreferredSize(1), 3 * 50 + 2 * 20);
    // A flexible grid fits what its width holds, whatever the width.
    g.constraint = GridLayoutGroup::Constraint::Flexible;
    // The width of 230 holds two cells (100 + 10 + 100) but not three (320), which makes three
    // rows. A huge width puts all five in one row; NaN and a negative width fall back to one
    // column. Such values need care, as converting a float that is NaN or out of range to an
    // integer is undefined in C++.
    for (auto [width, rows] : {std::pair{1e30f, 1}, std::pair{std::nanf(""), 5}, std::pair{-50.0f, 5}, std::pair{230.0f, 3}}) {
        Rt(grid).SetSizeDelta({width, 400});
        EXPECT_FLOAT_EQ(g.PreferredSize(1), rows * 50 + (rows - 1) * 20) << width;
    }
}

TEST(Layout, AWrappingTextGrowsItsFittedPanel) {
    UiTestScene ui;
    GameObject& bubble = ui.Panel("Bubble", ui.canvasObject, {540, 960}, {400, 10});
    auto& v = bubble.AddComponent<VerticalLayoutGroup>();
    v.padding = Padding{20, 20, 20, 20};
    v.childControlHeight = true;
    bubble.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    GameObject& label = ui.Box("Label", bubble, {0, 0}, {10, 10});
    Text& text = label.AddComponent<Text>();
    text.SetFontSize(40);
    text.SetText("Short");
    ui.canvas.UpdateLayout();
    const float oneLine = Rt(bubble).Size().y;
    // 40 is the padding above and below. The panel's starting height of 10 plays no part once the
    // fitter has run.
    EXPECT_NEAR(oneLine, 40 + text.RenderedHeight(), 0.01);
    EXPECT_EQ(text.Layout().lines, 1);

    text.SetText("Water is base of life, tap here to collect first drops");
    ui.canvas.UpdateLayout();
    EXPECT_GE(text.Layout().lines, 3);
    EXPECT_NEAR(Rt(bubble).Size().y, 40 + text.RenderedHeight(), 0.01);
    EXPECT_GT(Rt(bubble).Size().y, oneLine * 2);
    // 400 less 20 on each side. The text wraps at this width, and the panel's height follows from
    // the lines that result.
    EXPECT_FLOAT_EQ(Rt(label).Size().x, 360);
}

TEST(Widgets, ReferencesToDestroyedObjectsReadAsNullAndTheWidgetsKeepWorking) {
    UiTestScene ui;
    int clicks = 0;
    // The widgets stand at separate heights, so each gesture further down reaches one of them
    // alone.
    Button& button = ui.MakeButton("Button", ui.canvasObject, {540, 1500}, {300, 120}, clicks);
    GameObject& look = ui.Panel("Look", button.gameObject(), {540, 1500}, {100, 100});
    button.SetTargetGraphic(look.GetComponent<Image>());
    GameObject& toggleObject = ui.Panel("Toggle", ui.canvasObject, {540, 1100}, {200, 100});
    Toggle& toggle = toggleObject.AddComponent<Toggle>();
    GameObject& check = ui.Panel("Check", toggleObject, {540, 1100}, {50, 50});
    toggle.SetGraphic(check.GetComponent<Image>());
    GameObject& bar = ui.Box("Bar", ui.canvasObject, {540, 900}, {400, 40});
    Slider& slider = bar.AddComponent<Slider>();
    GameObject& fill = ui.Box("Fill", bar, {540, 900}, {10, 10});
    slider.SetFillRect(&Rt(fill));
    GameObject& view = ui.Panel("Scroll", ui.canvasObject, {540, 400}, {800, 400});
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    GameObject& content = ui.Box("Content", view, {540, 400}, {800, 1200});
    scroll.SetContent(&Rt(content));

    // Destroys the objects the widgets refer to, while the widgets themselves stay. It is
    // immediate, so the getters can be read on the next statement without running a frame.
    for (GameObject* o : {&look, &check, &fill, &content}) Component::DestroyImmediate(*o);
    EXPECT_EQ(button.targetGraphic(), nullptr);
    EXPECT_EQ(toggle.graphic(), nullptr);
    EXPECT_EQ(slider.fillRect(), nullptr);
    EXPECT_EQ(scroll.content(), nullptr);

    // Each call from here on takes a path that would use the lost object: the button's look, the
    // toggle's mark, the slider's fill and the scrolled content.
    ui.Tap({540, 1500});
    ui.Tap({540, 1100});
    slider.SetValue(0.5f);
    ui.Drag({540, 350}, {540, 500});
    ui.Frame();
    button.RefreshLook(true);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_FLOAT_EQ(slider.value(), 0.5f);
}

TEST(PointerInput, TwoScenesHaveTheirOwnCanvasesAndPointers) {
    UiTestScene a, b;
    int inA = 0, inB = 0;
    a.MakeButton("Button", a.canvasObject, {540, 960}, {400, 200}, inA);
    b.MakeButton("Button", b.canvasObject, {540, 960}, {400, 200}, inB);
    EXPECT_EQ(Canvas::All(a.scene), std::vector<Canvas*>{&a.canvas});
    EXPECT_EQ(Canvas::All(b.scene), std::vector<Canvas*>{&b.canvas});

    a.Frame([&] { a.pointer.Press({540, 960}); });
    EXPECT_TRUE(a.pointer.IsDown());
    EXPECT_FALSE(b.pointer.IsDown()) << "a press in one scene is not a press in the other";
    // With shared pointer state this tap would disturb the press still held in the first scene,
    // and its release would no longer count as a click.
    b.Tap({540, 960}); // the other scene's frames run while the first press is held
    a.Frame([&] { a.pointer.Release({540, 960}); });
    EXPECT_EQ(inA, 1);
    EXPECT_EQ(inB, 1);
}
