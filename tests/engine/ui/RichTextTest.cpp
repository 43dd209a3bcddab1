/*
 * Tests the markup parser, the text layout and the labels built on them. ParseRichText splits
 * markup into styled items, LayoutRichText places them as runs and sprites in a box, and Text does
 * the same for a label with what its scene lends it. The helpers supply a base style, a 500-high
 * box and a store with one icon; the fixture supplies the fonts. Widths are mostly compared with
 * the font's own measurements or with a label's natural width, not with fixed numbers, so the
 * tests do not depend on the glyphs of one font.
 */
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace Verdalune::Engine;

namespace {

TextStyle Base(float size = 40) {
    TextStyle s;
    s.size = size;
    return s;
}

TextLayoutOptions Box(float width, TextAlign align = TextAlign::Left) {
    TextLayoutOptions o;
    o.width = width;
    o.height = 500;
    o.align = align;
    return o;
}

AssetStore IconStore() {
    AssetStore store;
    // The picture comes from a callback that paints a plain blue square, so no image file is
    // needed.
    store.RegisterSprite("resources_icons", "Water_sicon", [] { return Bitmap(64, 64, Rgba{0, 0, 255, 255}); });
    return store;
}

// Both percentages refer to the base size, not to each other: at 40 the number is drawn at 44, not
// at 110% of the icon's 52. The space after the last tag belongs to the text.
const char* kIconAmount = "<size=130%><sprite=\"resources_icons\" name=\"Water_sicon\" color=#4C4C4C><size=110%> "
                          "1.23million";

class RichText : public ::testing::Test {
protected:
    // googletest builds a new fixture for each test, so a test that loads a bad font leaves the
    // others alone.
    FontLibrary fonts; // the default fonts, opened on first use

    // A 40-unit label of the words in a rect of its own.
    static Text& Label(Scene& scene, float width, float height, bool wrap, float minScale, const std::string& words) {
        GameObject& o = scene.CreateObject<RectTransform>("Label");
        static_cast<RectTransform&>(o.transform()).SetSizeDelta({width, height});
        Text& t = o.AddComponent<Text>();
        t.SetFontSize(40);
        t.SetWrap(wrap);
        t.SetMinScale(minScale);
        t.SetText(words);
        return t;
    }
};

} // namespace

TEST_F(RichText, TagsChangeStyleButAddNoWidth) {
    FontLibrary& f = fonts;
    // Init returns an error text on failure and an empty optional on success, hence the false. The
    // fonts are opened here because Measure is called on them directly.
    ASSERT_FALSE(f.Init(FontConfig::Default()).has_value());
    EXPECT_FLOAT_EQ(RenderedWidth("<color=#DBA901>Hello</color>", 40, fonts), f.Measure("Hello", 40, false));
    EXPECT_FLOAT_EQ(RenderedWidth("<color=\"green\">Hello</color>", 40, fonts), f.Measure("Hello", 40, false));
    // A tag that is never closed holds to the end of the text: half of 40 is 20.
    EXPECT_FLOAT_EQ(RenderedWidth("<size=50%>Hello", 40, fonts), f.Measure("Hello", 20, false));
    EXPECT_FLOAT_EQ(RenderedWidth("<b>Hello</b>", 40, fonts), f.Measure("Hello", 40, true));
    EXPECT_GT(f.Measure("Hello", 40, true), f.Measure("Hello", 40, false));

    auto items = ParseRichText("a<size=90%>b<color=#FF0000>c</color>d</size>e", Base(100));
    // Five items, one for each stretch of unchanged style. The test must stop here on another
    // count, as the items are indexed below.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_FLOAT_EQ(items[0].style.size, 100);
    EXPECT_FLOAT_EQ(items[1].style.size, 90);
    ASSERT_TRUE(items[2].style.color);
    EXPECT_FLOAT_EQ(items[2].style.color->r, 1);
    // Closing the colour returns to no colour at all, while the size tag around it still applies.
    // Only the last item is back at 100.
    EXPECT_FALSE(items[3].style.color);
    EXPECT_FLOAT_EQ(items[4].style.size, 100);
}

TEST_F(RichText, TheGamesIconAmountMarkupPlacesOneTintedIconBeforeTheNumber) {
    AssetStore store = IconStore();
    TextLayout l = LayoutRichText(kIconAmount, Base(40), Box(1000), fonts, &store);
    ASSERT_EQ(l.sprites.size(), 1u);
    EXPECT_NE(l.sprites[0].bitmap, nullptr);
    EXPECT_NEAR(l.sprites[0].tint.r, 0x4C / 255.0f, 1e-6);
    ASSERT_EQ(l.runs.size(), 1u);
    EXPECT_EQ(l.runs[0].text, " 1.23million");
    // 110% of 40. The 130% before it applies to the icon alone.
    EXPECT_EQ(l.runs[0].size, 44);
    EXPECT_GT(l.runs[0].x, l.sprites[0].rect.Right());
    EXPECT_EQ(l.lines, 1);
    // The box of 1000 is wide enough for one line, so the boxed width and the free width agree.
    EXPECT_FLOAT_EQ(RenderedWidth(kIconAmount, 40, fonts, &store), l.width);
}

TEST_F(RichText, WrapsAtSpacesInsideTheRectAndBreaksOverlongWords) {
    const std::string text = "The forest spirit wakes and calls the water to the roots of every young tree";
    for (float width : {200.0f, 420.0f, 900.0f}) {
        TextLayout l = LayoutRichText(text, Base(40), Box(width), fonts, nullptr);
        // No line starts at -1, so the first run counts as a new line. Runs on one line share
        // exactly the same y, which makes the plain comparison enough.
        float y = -1;
        int lines = 0;
        for (const TextRun& r : l.runs) {
            EXPECT_LE(r.x + r.width, width + 0.01f) << r.text;
            if (r.y != y) ++lines, y = r.y;
        }
        EXPECT_EQ(lines, l.lines);
        EXPECT_EQ(StripRichText(text).size(), text.size());
    }
    // Greedy: each line could not have taken the next line's first word.
    TextLayout l = LayoutRichText(text, Base(40), Box(420), fonts, nullptr);
    ASSERT_GE(l.runs.size(), 3u);
    FontLibrary& f = fonts;
    for (std::size_t i = 0; i + 1 < l.runs.size(); ++i) {
        // With a single style each line is one run, so the next run starts with the next line's
        // first word. If that line is a single word, find gives npos and substr takes all of it.
        const std::string next = l.runs[i + 1].text.substr(0, l.runs[i + 1].text.find(' '));
        EXPECT_GT(l.runs[i].width + f.Measure(" " + next, 40, false), 420.0f) << l.runs[i].text;
    }

    TextLayout longWord = LayoutRichText("Photosynthesisphotosynthesis", Base(40), Box(150), fonts, nullptr);
    EXPECT_GE(longWord.lines, 3);
    std::string joined;
    for (const TextRun& r : longWord.runs) {
        EXPECT_LE(r.width, 150.0f);
        joined += r.text;
    }
    // The pieces join up to the original word: the break adds no hyphen and drops no letter.
    EXPECT_EQ(joined, "Photosynthesisphotosynthesis");
}

TEST_F(RichText, LineBreaksAndAlignment) {
    TextLayout l = LayoutRichText("one\n\nthree<br>four", Base(40), Box(600), fonts, nullptr);
    EXPECT_EQ(l.lines, 4);
    // The empty line between the two newlines counts as a line but has no run, so there are four
    // lines and three runs.
    ASSERT_EQ(l.runs.size(), 3u);
    EXPECT_LT(l.runs[0].y, l.runs[1].y);
    EXPECT_LT(l.runs[1].y, l.runs[2].y);

    const float w = fonts.Measure("Moss", 40, false);
    TextLayout left = LayoutRichText("Moss", Base(40), Box(600, TextAlign::Left), fonts, nullptr);
    TextLayout centre = LayoutRichText("Moss", Base(40), Box(600, TextAlign::Center), fonts, nullptr);
    TextLayout right = LayoutRichText("Moss", Base(40), Box(600, TextAlign::Right), fonts, nullptr);
    EXPECT_FLOAT_EQ(left.runs[0].x, 0);
    // The space left over is halved for the centre; on the right it all goes before the text.
    EXPECT_FLOAT_EQ(centre.runs[0].x, (600 - w) / 2);
    EXPECT_FLOAT_EQ(right.runs[0].x + right.runs[0].width, 600);

    TextLayoutOptions middle = Box(600);
    middle.valign = TextVAlign::Middle;
    TextLayout m = LayoutRichText("Moss", Base(40), middle, fonts, nullptr);
    // The same halving on the vertical axis, with the height of 500 that Box sets.
    EXPECT_NEAR(m.runs[0].y, (500 - m.height) / 2, 0.01);
}

TEST_F(RichText, BrokenOrUnknownTagsShowAsText) {
    struct Case {
        const char* markup;
        const char* shown;
    };
    // A tag that cannot be read stays in the text in full, down to a sprite without a name or with
    // an extra attribute. In the case with two opening brackets only the first is text and the tag
    // after it still works. Closing tags with nothing open are dropped.
    const Case cases[] = {
        {"<bogus>x", "<bogus>x"},
        {"<size=abc>x", "<size=abc>x"},
        {"<color=#GG0000>x", "<color=#GG0000>x"},
        {"<color=#12345>x", "<color=#12345>x"},
        {"<color=\"mauve\">x", "<color=\"mauve\">x"},
        {"a < b > c", "a < b > c"},
        {"<b", "<b"},
        {"<<b>x", "<x"},
        {"<sprite name=\"\">x", "<sprite name=\"\">x"},
        {"<sprite=\"resources_icons\">x", "<sprite=\"resources_icons\">x"},
        {"<sprite=\"a\" name=\"b\" size=3>", "<sprite=\"a\" name=\"b\" size=3>"},
        {"</size></color></b>x", "x"},
        {"<>", "<>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StripRichText(c.markup), c.shown) << c.markup;
        // Laid out without a store, so the markup has to get through layout even when no picture
        // can be looked up.
        TextLayout l = LayoutRichText(c.markup, Base(40), Box(300), fonts, nullptr);
        EXPECT_GE(l.lines, 1) << c.markup;
    }
}

TEST_F(RichText, AMissingSpriteLeavesAGapAndIsLoggedOnce) {
    AssetStore store = IconStore();
    // Must exist before the first layout, which is the one that logs.
    LogCapture log;
    const char* markup = "a<sprite=\"resources_icons\" name=\"Nothing_sicon\">b";
    TextLayout first = LayoutRichText(markup, Base(40), Box(800), fonts, &store);
    TextLayout again = LayoutRichText(markup, Base(40), Box(800), fonts, &store);
    ASSERT_EQ(first.sprites.size(), 1u);
    EXPECT_EQ(first.sprites[0].bitmap, nullptr);
    // The gap is wider than 30 units at a size of 40, and the text after it keeps its distance as
    // if the picture were there.
    EXPECT_GT(first.width, RenderedWidth("ab", 40, fonts) + 30);
    // Two layouts, one warning: a label laid out again and again does not flood the log.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("Nothing_sicon"));
    // A colour the sprite tag cannot read leaves the picture untinted.
    TextLayout plus = LayoutRichText("<sprite=\"resources_icons\" name=\"Water_sicon\" color=+>", Base(40), Box(800), fonts,
                                     &store);
    ASSERT_EQ(plus.sprites.size(), 1u);
    EXPECT_NE(plus.sprites[0].bitmap, nullptr);
    EXPECT_FLOAT_EQ(plus.sprites[0].tint.g, 1);
}

TEST_F(RichText, ALabelTakesItsFontsPicturesAndDefaultAtlasFromItsScene) {
    AssetStore store = IconStore();
    // The last entry names the atlas for sprite tags that give none, as in the label below.
    Scene scene("Labels", SceneServices{&fonts, &store, nullptr, "resources_icons"});
    GameObject& o = scene.CreateObject<RectTransform>("Label");
    static_cast<RectTransform&>(o.transform()).SetSizeDelta({1000, 100});
    Text& label = o.AddComponent<Text>();
    label.SetText("<sprite name=\"Water_sicon\"> 5");
    ASSERT_EQ(label.Layout().sprites.size(), 1u);
    EXPECT_NE(label.Layout().sprites[0].bitmap, nullptr); // found in the scene's atlas
    EXPECT_FLOAT_EQ(label.RenderedWidth(),
                    RenderedWidth("<sprite=\"resources_icons\" name=\"Water_sicon\"> 5", 40, fonts, &store));

    // A label in a scene lent no fonts lays out empty, and says so once.
    LogCapture log;
    Scene bare("Bare");
    // CreateObject and AddComponent both work without fonts; the lack only shows when the label is
    // measured.
    Text& orphan = bare.CreateObject<RectTransform>("Label").AddComponent<Text>();
    orphan.SetText("Moss");
    EXPECT_EQ(orphan.RenderedWidth(), 0);
    EXPECT_EQ(orphan.PreferredWidth(), 0);
    // Both widths were asked for, yet there is one error.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// A label allowed to shrink fits its rect, down to the smallest size it may take; its preferred
// size (what layout groups ask) stays that of the full size.
TEST_F(RichText, ALabelThatMayShrinkFitsItsRectDownToItsSmallestSize) {
    Scene scene("Labels", SceneServices{&fonts, nullptr, nullptr, {}});
    const auto label = [&](float width, float height, bool wrap, float minScale) -> Text& {
        return Label(scene, width, height, wrap, minScale, "123.45quattuordecillion owned");
    };
    Text& full = label(2000, 100, false, 1);
    // Taken with ample room. The other rects are fractions of this width, so the test holds for
    // any font.
    const float natural = full.RenderedWidth();
    EXPECT_EQ(full.FitScale(), 1);

    Text& shrinks = label(natural * 0.7f, 100, false, 0.5f);
    EXPECT_LE(shrinks.RenderedWidth(), natural * 0.7f);
    EXPECT_GT(shrinks.RenderedWidth(), natural * 0.6f) << "no smaller than it needs";
    // The scale needed is about the rect's share of the natural width. The bound of 0.6 above
    // catches a label that shrinks too far.
    EXPECT_NEAR(shrinks.FitScale(), 0.7f, 0.05f);
    EXPECT_FLOAT_EQ(shrinks.PreferredWidth(), natural);

    Text& floor = label(natural * 0.3f, 100, false, 0.5f);
    EXPECT_FLOAT_EQ(floor.FitScale(), 0.5f) << "never below its smallest size";
    // Fitting would take a scale of 0.3, but the label stops at 0.5 and runs over its rect.
    EXPECT_GT(floor.RenderedWidth(), natural * 0.3f);

    Text& stays = label(natural * 0.7f, 100, false, 1);
    EXPECT_FLOAT_EQ(stays.RenderedWidth(), natural) << "unless allowed, words keep their size";

    // Wrapped words shrink until their lines fit the height.
    Text& lines = label(natural * 0.55f, 60, true, 0.5f);
    // The rect is only one and a half times the letter size in height, so the wrapped words cannot
    // stay at full size.
    EXPECT_LE(lines.RenderedHeight(), 60);
    EXPECT_LT(lines.FitScale(), 1);
}

// The scene's text scale (the player's text size) enlarges every label at its next
// layout, preferred sizes too; a label with no room for the larger size gives way,
// but never below the size it has at a scale of 1.
TEST_F(RichText, EveryLabelFollowsTheScenesTextScaleAndGivesWayNoFurtherThanItsOwnSize) {
    // The scene holds a pointer to this value, so changing it is enough for the labels to follow.
    // It is declared before the scene and therefore outlives it.
    float textScale = 1;
    Scene scene("Labels", SceneServices{&fonts, nullptr, nullptr, {}, &textScale});
    const auto label = [&](float width, float height, bool wrap, float minScale) -> Text& {
        return Label(scene, width, height, wrap, minScale, "Moss grows on the north side");
    };
    Text& roomy = label(4000, 400, false, 1);
    // All the reference sizes are taken while the scale is 1; the loop below changes it.
    const float width = roomy.RenderedWidth(), height = roomy.RenderedHeight();
    const float preferred = roomy.PreferredWidth();
    // A tenth more room than the words need. At 1.25 they would want more than that, so this label
    // has to give way even though its smallest scale is 1.
    Text& tight = label(width * 1.1f, height * 1.1f, false, 1);
    Text& shrinking = label(width * 0.8f, height * 1.1f, false, 0.6f);
    const float shrunk = shrinking.RenderedWidth();
    Text& wrapped = label(width * 0.6f, 400, true, 1);
    const float wrappedHeight = wrapped.PreferredHeight(width * 0.6f);

    for (float scale : {1.25f, 1.5f}) {
        SCOPED_TRACE(scale);
        textScale = scale;
        // Laid out again, nothing else said: larger by the scale where there is room.
        EXPECT_NEAR(roomy.RenderedWidth(), width * scale, width * 0.03f);
        EXPECT_NEAR(roomy.RenderedHeight(), height * scale, height * 0.1f);
        EXPECT_NEAR(roomy.PreferredWidth(), preferred * scale, preferred * 0.03f);
        EXPECT_GT(wrapped.PreferredHeight(width * 0.6f), wrappedHeight) << "more lines, or taller ones";
        // No room: as large as fits, never smaller than without the scale.
        EXPECT_LE(tight.RenderedWidth(), width * 1.1f + 0.5f);
        // The lower bounds are the sizes at a scale of 1, with one percent of slack. The shrinking
        // label's bound is its shrunk width, not the natural one.
        EXPECT_GE(tight.RenderedWidth(), width * 0.99f);
        EXPECT_LE(shrinking.RenderedWidth(), width * 0.8f + 0.5f);
        EXPECT_GE(shrinking.RenderedWidth(), shrunk * 0.99f);
    }
    textScale = 1;
    // Nothing of the larger scales may stay behind in the labels once the value is 1 again.
    EXPECT_FLOAT_EQ(roomy.RenderedWidth(), width) << "and back";
    EXPECT_FLOAT_EQ(tight.RenderedWidth(), width);
    EXPECT_FLOAT_EQ(shrinking.RenderedWidth(), shrunk);
}

TEST_F(RichText, ColourTexts) {
    struct Case {
        const char* text;
        bool ok;
        Color c;
    };
    // Three digits stand for six, and eight carry alpha at the end, so 0x80 gives about 0.5. Names
    // are read in any case, and green is the full 0, 1, 0, not the darker green of CSS.
    const Case cases[] = {
        {"#DBA901", true, {0xDB / 255.0f, 0xA9 / 255.0f, 0x01 / 255.0f, 1}},
        {"#fff", true, {1, 1, 1, 1}},
        {"#00FF0080", true, {0, 1, 0, 0x80 / 255.0f}},
        {"green", true, {0, 1, 0, 1}},
        {"RED", true, {1, 0, 0, 1}},
        {"#", false, {}},
        {"+", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        auto got = ParseColor(c.text);
        // Ends the test on a mismatch, so the reads below never touch an empty optional; the
        // expected colour of a refused text is not looked at.
        ASSERT_EQ(got.has_value(), c.ok) << c.text;
        if (!got) continue;
        EXPECT_NEAR(got->r, c.c.r, 1e-6) << c.text;
        EXPECT_NEAR(got->g, c.c.g, 1e-6) << c.text;
        EXPECT_NEAR(got->b, c.c.b, 1e-6) << c.text;
        EXPECT_NEAR(got->a, c.c.a, 1e-6) << c.text;
    }
}

TEST_F(RichText, ArbitraryBytesNeverBreakLayout) {
    AssetStore store = IconStore();
    LogCapture quiet;
    // A fixed seed gives the same 300 strings on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    // Holds the brackets, quotes and letters that tags are made of, so that some strings come
    // close to real markup. The last bytes are parts of UTF-8 characters; drawn one at a time,
    // they mostly form broken sequences.
    const std::string alphabet = "<>=\"/#%ab sizecolorpritename\n\xC3\xA9\xF0\x9F";
    for (int i = 0; i < 300; ++i) {
        std::string s;
        const int n = static_cast<int>(rng() % 60);
        for (int k = 0; k < n; ++k) s += alphabet[rng() % alphabet.size()];
        // The width runs from 0 to 199 and the text from 0 to 59 bytes, so empty text and a box
        // with no width are both possible.
        TextLayout l = LayoutRichText(s, Base(30), Box(static_cast<float>(rng() % 200)), fonts, &store);
        EXPECT_GE(l.width, 0);
    }
}

TEST_F(RichText, AMissingFontIsAClearErrorAndLayoutStillWorks) {
    FontLibrary& f = fonts;
    FontConfig bad;
    bad.regular = "/nonexistent/fonts/Nothing.ttf";
    auto error = f.Init(bad);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("/nonexistent/fonts/Nothing.ttf"), std::string::npos);
    EXPECT_FALSE(f.Ready());
    TextLayout l = LayoutRichText("Still <b>laid</b> out", Base(40), Box(200), fonts, nullptr);
    // A library that failed to load still gives text a width, unlike a scene with no library at
    // all, where a label measures 0.
    EXPECT_GT(l.width, 0);
    EXPECT_GE(l.lines, 1);
    // The failure is not final: the same library can be set up again with a working configuration.
    ASSERT_FALSE(f.Init(FontConfig::Default()).has_value());
    EXPECT_TRUE(f.Ready());
}
