#include "templates/InfoLine.h"

#include "engine/core/Scene.h"
#include "engine/render/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFrame.h"
#include "templates/Kit.h"

#include <gtest/gtest.h>

using namespace Verdalune;
namespace Kit = Templates::Kit;
using Kit::Place;

namespace {

// A 600-wide line of a row's numbers: what is owned, what it makes, the cycle's bar.
struct Line {
    Engine::FontLibrary fonts; // the default fonts, opened on first use
    // The scene keeps the address of fonts, so fonts must stay declared above it: it is built
    // first and destroyed last.
    Engine::Scene scene{"InfoLine", Engine::SceneServices{&fonts, nullptr, nullptr, {}}};
    Engine::GameObject& canvas = scene.CreateObject<Engine::RectTransform>("Canvas");
    Engine::GameObject& line;
    Engine::Text& owned;
    Engine::Text& output;
    Engine::Slider& bar;

    // The comma expression adds the Canvas component before the box is made under it. The texts
    // and the bar follow because the references are bound in their declared order.
    Line()
        : line((canvas.AddComponent<Engine::Canvas>(), Kit::Box(canvas, "Info", Place::TopLeft(100, 100, 600, 38)))),
          owned(Kit::Label(line, "owned", Place::Sized(220, 38), "21 owned", {28})),
          output(Kit::Label(line, "output", Place::Sized(230, 38), "+21/s", {28})),
          bar(Kit::Bar(line, "progress", Place::Sized(230, 30))) {
        line.AddComponent<Templates::InfoLine>();
        owned.SetWrap(false);
        owned.SetMinScale(0.5f);
        output.SetWrap(false);
        output.SetMinScale(0.5f);
        Engine::AttachUi(scene, nullptr);
    }
    Engine::Rect R(Engine::Component& c) { return Kit::Rect(c.gameObject()).WorldRect(); }
    void Frame() { Engine::LayoutUtility::LayoutTree(canvas); }
};

} // namespace

TEST(InfoLine, EachTextIsAsWideAsItsWordsAndTheBarTakesTheRest) {
    Line l;
    l.Frame();
    const Engine::Rect owned = l.R(l.owned), output = l.R(l.output), bar = l.R(l.bar);
    EXPECT_NEAR(owned.width, l.owned.PreferredWidth() + 2, 0.5f);
    EXPECT_NEAR(output.x, owned.x + owned.width + 14, 0.5f);
    EXPECT_NEAR(output.width, l.output.PreferredWidth() + 2, 0.5f);
    // Each neighbour starts 14 after the one before it, and each text has 2 to spare beyond its
    // preferred width.
    EXPECT_NEAR(bar.x, output.x + output.width + 14, 0.5f);
    EXPECT_NEAR(bar.x + bar.width, 700, 0.5f);
    EXPECT_NEAR(bar.height, 30, 0.01f) << "the bar keeps its own height";
}

TEST(InfoLine, LongWordsShareTheRoomAndTheBarKeepsItsLeast) {
    Line l;
    l.owned.SetText("123.74million owned");
    l.output.SetText("+30.93million/s and a long tail of words");
    l.Frame();
    const Engine::Rect owned = l.R(l.owned), output = l.R(l.output), bar = l.R(l.bar);
    EXPECT_NEAR(bar.width, 150, 0.5f);
    EXPECT_NEAR(bar.x + bar.width, 700, 0.5f);
    EXPECT_LE(owned.x + owned.width, output.x);
    EXPECT_LE(output.x + output.width, bar.x);
    EXPECT_LT(l.owned.FitScale(), 1.0f) << "the words shrink to their share";
}

TEST(InfoLine, WithoutItsBarTheWordsTakeTheirWidths) {
    Line l;
    l.bar.gameObject().SetActive(false);
    l.owned.gameObject().SetActive(false);
    l.Frame();
    // A switched-off object leaves no gap either: output starts at 100, the line's own left edge,
    // not at 114.
    EXPECT_NEAR(l.R(l.output).x, 100, 0.5f);
    EXPECT_NEAR(l.R(l.output).width, l.output.PreferredWidth() + 2, 0.5f);
}
