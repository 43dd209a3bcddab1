/*
 * Draws on headless renderers and reads the pixels back to check shapes, clipping, coordinate
 * mapping, downscaling, texture caches, extreme sizes and partial repainting. Draw calls take
 * canvas units, 1080 by 1920 with y growing downwards, and the renderer scales them to its output
 * size. A frame goes through BeginFrame, the draws, a Screenshot where pixels are needed, and
 * EndFrame. The last test plays the same frames on two renderers with different repaint modes and
 * compares them pixel by pixel.
 */
#include "devtools/gallery/WidgetGallery.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Scene.h"
#include "engine/render/Font.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace Verdalune::Engine;
using namespace Verdalune::DevTools;

namespace {

constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

Rgba PixelAt(const Bitmap& b, int x, int y) { return b.At(x, y); }

} // namespace

TEST(Renderer, PanelsAreRoundedGradedAndClipped) {
    FontLibrary fonts;
    auto r = SdlRenderer::CreateHeadless(108, 192, fonts); // a tenth of the canvas
    ASSERT_TRUE(r);
    EXPECT_FLOAT_EQ(r->Scale(), 0.1f);
    r->BeginFrame(kBlack);
    // At scale 0.1 the panel covers pixel rows 0 to 99 and its radius is 30 pixels. The centre of
    // pixel (0, 0) is about 42 pixels from the corner's centre at (30, 30), so it stays
    // background.
    r->FillRoundedRect({0, 0, 1080, 1000}, 300, kRed, kBlue, 0);
    // In pixels the clip is columns 0 to 53 and rows 120 to 191, while the fill spans the full
    // width from row 100. So (80, 150) is cut off sideways and (20, 110) from above.
    r->PushClip({0, 1200, 540, 720});
    r->FillRect({0, 1000, 1080, 920}, kRed);
    r->PopClip();
    Bitmap shot = r->Screenshot();
    r->EndFrame();
    ASSERT_EQ(shot.width, 108);
    EXPECT_EQ(PixelAt(shot, 0, 0), (Rgba{0, 0, 0, 255}));      // outside the rounded corner
    EXPECT_GT(PixelAt(shot, 54, 2).r, 200);                     // red at the top
    EXPECT_GT(PixelAt(shot, 54, 97).b, 200);                    // blue at the bottom
    EXPECT_GT(PixelAt(shot, 54, 50).r, 60);                     // a blend between
    EXPECT_GT(PixelAt(shot, 54, 50).b, 60);
    EXPECT_EQ(PixelAt(shot, 20, 150).r, 255);                   // inside the clip
    EXPECT_EQ(PixelAt(shot, 80, 150), (Rgba{0, 0, 0, 255}));    // outside it
    EXPECT_EQ(PixelAt(shot, 20, 110), (Rgba{0, 0, 0, 255}));
}

TEST(Renderer, AWideWindowKeepsTheCanvasAspectAndMapsThePointerBack) {
    FontLibrary fonts;
    auto r = SdlRenderer::CreateHeadless(1000, 960, fonts);
    ASSERT_TRUE(r);
    r->BeginFrame(kBlack);
    // The smaller ratio wins: 1000 / 1080 is about 0.93, 960 / 1920 is 0.5. The canvas is then 540
    // pixels wide and the spare 460 are split into 230 on each side.
    EXPECT_FLOAT_EQ(r->Scale(), 0.5f);
    EXPECT_FLOAT_EQ(r->Offset().x, (1000 - 540) / 2.0f);
    EXPECT_FLOAT_EQ(r->Offset().y, 0);
    // The top-left output pixel of the canvas is world (0, 1920); the centre is the centre.
    const Vector2 topLeft = PixelToCanvas(*r, {230, 0});
    EXPECT_NEAR(topLeft.x, 0, 1e-3);
    EXPECT_NEAR(topLeft.y, 1920, 1e-3);
    // Canvas y grows upwards here, unlike in the draw calls. x is (500 - 230) / 0.5 = 540 and y is
    // 1920 - 480 / 0.5 = 960.
    const Vector2 centre = PixelToCanvas(*r, {500, 480});
    EXPECT_NEAR(centre.x, 540, 1e-3);
    EXPECT_NEAR(centre.y, 960, 1e-3);
    Pointer pointer;
    // The pointer keeps its own copy of the mapping, so it needs the renderer's scale, offset and
    // output height before it can convert.
    pointer.SetScreenMapping(r->Scale(), r->Offset(), r->OutputSize().y);
    const Vector2 back = pointer.ScreenToCanvas(pointer.CanvasToScreen({123, 456}));
    EXPECT_NEAR(back.x, 123, 1e-3);
    EXPECT_NEAR(back.y, 456, 1e-3);
    r->EndFrame();
}

TEST(Renderer, ShrunkPicturesAverageWithoutDarkFringes) {
    Bitmap b(4, 4);
    // A checkerboard: each 2 by 2 block holds two white and two black pixels, so every halved
    // pixel averages 127.5.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) b.At(x, y) = (x + y) % 2 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255};
    Bitmap half = DownscaleBitmap(b, 2, 2);
    EXPECT_NEAR(half.At(0, 0).r, 128, 1);
    Bitmap edge(2, 1);
    edge.At(0, 0) = {200, 50, 10, 255};
    edge.At(1, 0) = {0, 0, 0, 0}; // transparent black must not darken the colour
    // Colours are weighted by alpha: (200 * 255 + 0 * 0) / 255 = 200, where a plain average would
    // give 100. Alpha itself is averaged plainly, to 127.5.
    Bitmap one = DownscaleBitmap(edge, 1, 1);
    EXPECT_EQ(one.At(0, 0).r, 200);
    EXPECT_NEAR(one.At(0, 0).a, 128, 1);
}

TEST(Renderer, AnUnchangedFrameRasterisesNothingAndDrawsTheSamePixels) {
    FontLibrary fonts;
    // Init returns an error if there is one, so an empty result means the fonts are ready.
    ASSERT_FALSE(fonts.Init(FontConfig::Default()).has_value());
    auto r = SdlRenderer::CreateHeadless(540, 960, fonts);
    ASSERT_TRUE(r);
    AssetStore assets;
    Scene scene("Gallery", SceneServices{&fonts, &assets, nullptr, {}});
    GalleryHandles h = WidgetGallery::Build(scene);
    std::vector<RenderStats> stats;
    std::vector<Bitmap> shots;
    AttachUi(scene, r.get(), UiFrameOptions{kBlack, [&](Renderer& rr) {
                                                 stats.push_back(rr.Stats());
                                                 shots.push_back(rr.Screenshot());
                                             }, {}});
    scene.RunFrame(0);
    scene.RunFrame(0);
    // The callback runs once per frame, so stats[n] and shots[n] belong to the same frame.
    ASSERT_EQ(stats.size(), 2u);
    EXPECT_GT(stats[0].textRasterised, 20);
    EXPECT_GT(stats[0].bitmapsUploaded, 0);
    // The counts start again with each frame. The first frame fills the caches and the second
    // finds everything there.
    EXPECT_EQ(stats[1].textRasterised, 0);
    EXPECT_EQ(stats[1].bitmapsUploaded, 0);
    EXPECT_EQ(shots[0].pixels, shots[1].pixels);

    // A timer text that changes makes exactly one new text; a moving bar makes none.
    h.timer->SetText("00:00:11.9");
    h.bar->SetValue(0.7f);
    scene.RunFrame(0);
    EXPECT_EQ(stats[2].textRasterised, 1);
    EXPECT_EQ(stats[2].bitmapsUploaded, 0);
    // Makes sure the new text and bar value reached the screen; the low counts alone would also
    // fit a frame that ignored them.
    EXPECT_NE(shots[2].pixels, shots[1].pixels);
}

TEST(Renderer, RunawaySizesDrawWhatIsOnScreenAndNonFiniteOnesNothing) {
    FontLibrary fonts;
    auto r = SdlRenderer::CreateHeadless(108, 192, fonts);
    ASSERT_TRUE(r);
    const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    r->BeginFrame(kBlack);
    // A graded panel millions of units tall, centred on the canvas: the middle of the screen shows the middle blend.
    r->FillRoundedRect({-1e7f, 960 - 1e7f, 2e7f, 2e7f}, 40, kRed, kBlue, 1.5f);
    Bitmap shot = r->Screenshot();
    // The screen shows 1920 of the panel's 20 million units, so the blend hardly changes across it
    // and both channels sit near 127.5.
    EXPECT_NEAR(PixelAt(shot, 54, 96).r, 128, 3);
    EXPECT_NEAR(PixelAt(shot, 54, 96).b, 128, 3);
    // A small picture stretched a million times along one axis.
    r->BeginFrame(kBlack);
    r->DrawBitmap(Bitmap(64, 64, Rgba{0, 255, 0, 255}), {500, -1e9f, 80, 2e9f}, {1, 1, 1, 1});
    shot = r->Screenshot();
    // The picture spans canvas x 500 to 580, which is pixel columns 50 to 57, over the full
    // height. Column 54 is inside it and column 10 is not.
    EXPECT_EQ(PixelAt(shot, 54, 10).g, 255);
    EXPECT_EQ(PixelAt(shot, 10, 10).g, 0);
    // Drawn over the same frame without a new BeginFrame, so pixel (10, 10), black so far, has to
    // turn red.
    r->FillCircle({540, 960}, 1e9f, kRed); // its solid core covers the screen
    EXPECT_EQ(PixelAt(r->Screenshot(), 10, 10), (Rgba{255, 0, 0, 255}));
    for (RectF bad : {RectF{nan, 0, 100, 100}, RectF{0, 0, inf, 100}, RectF{0, 0, 100, nan}}) {
        r->BeginFrame(kBlack);
        r->PushClip({nan, nan, nan, nan}); // clips everything away
        // Nothing but the clip keeps this red off the screen: a clip with NaN in it has to count
        // as empty, not as no clip.
        r->FillRect({0, 0, 1080, 1920}, kRed);
        r->PopClip();
        r->FillRoundedRect(bad, 20, kRed, kBlue, 30);
        r->DrawBitmap(Bitmap(8, 8, Rgba{255, 0, 0, 255}), bad, {1, 1, 1, 1});
        // The rectangle's fields are reused so that each case hands the text a bad number: NaN as
        // x in the first, an infinite stretch in the second, NaN as y in the third.
        r->DrawText("Moss", 40, false, {bad.x, bad.h}, kRed, bad.w);
        shot = r->Screenshot();
        // An assertion rather than an expectation, so one wrong pixel ends the test instead of
        // reporting up to 20736 of them.
        for (const Rgba& p : shot.pixels) ASSERT_EQ(p, (Rgba{0, 0, 0, 255}));
    }
    r->EndFrame();
}

TEST(Renderer, TexturesUnusedForTenSecondsAreDropped) {
    FontLibrary fonts;
    ASSERT_FALSE(fonts.Init(FontConfig::Default()).has_value());
    auto r = SdlRenderer::CreateHeadless(108, 192, fonts);
    ASSERT_TRUE(r);
    const Bitmap picture(4, 4, Rgba{0, 255, 0, 255});
    // With once set the text is "Once", whatever keep says; with both false the frame is empty and
    // the cached textures just age.
    auto frame = [&](bool keep, bool once) {
        r->BeginFrame(kBlack);
        if (keep || once) {
            r->DrawText(once ? "Once" : "Kept", 40, false, {10, 10}, kRed);
            r->DrawBitmap(picture, {100, 100, 40, 40}, {1, 1, 1, 1});
            r->FillRoundedRect({0, 500, 600, 200}, 30, kRed, kBlue, 1.5f);
        }
        r->EndFrame();
    };
    frame(false, true);
    // "Once" has now gone 300 frames without use and must still be cached. The next 600 bring it
    // to 900, past the limit.
    for (int i = 0; i < 300; ++i) frame(true, false);
    EXPECT_EQ(r->Stats().cachedTexts, 2);
    for (int i = 0; i < 600; ++i) frame(true, false);
    EXPECT_EQ(r->Stats().cachedTexts, 1); // "Once" went, "Kept" stays
    // The panel is drawn in these frames too, yet the picture is the one bitmap counted.
    EXPECT_EQ(r->Stats().cachedBitmaps, 1);
    // Now nothing is drawn at all, so the text and picture that were in steady use must go as
    // well.
    for (int i = 0; i < 720; ++i) frame(false, false);
    EXPECT_EQ(r->Stats().cachedTexts, 0);
    EXPECT_EQ(r->Stats().cachedBitmaps, 0);
}

namespace {

// A scene of draws of every kind, some moving from frame to frame: panels plain,
// graded, rounded and feathered (shadows), translucent fills (a pop-up's
// backdrop), dots, pictures at their size, stretched and mirrored, words at
// their size and stretched, clipped and not, overlapping each other.
struct RandomScene {
    struct Item {
        int kind;
        RectF rect;
        Color top, bottom;
        float radius, feather;
        bool clip, flipX, flipY;
        RectF clipRect;
        std::string text;
        // Points into the scene's own pictures, so that vector must not grow or move once items
        // exist. Copying a RandomScene would leave the copy's items pointing at the first one's
        // pictures.
        const Bitmap* picture;
    };
    // A fixed seed, so a failing frame number comes up again on the next run with the same
    // standard library.
    std::mt19937 rng{17};
    std::vector<Bitmap> pictures;
    std::vector<Item> items;

    float U(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    Color Colour(bool opaque) { return {U(0, 1), U(0, 1), U(0, 1), opaque ? 1 : U(0.05f, 1)}; }
    // Fills every field whatever the kind, so Draw can reuse fields freely. Pictures must be
    // loaded first: the remainder by pictures.size() is undefined for an empty list.
    Item Make() {
        Item it{};
        it.kind = static_cast<int>(rng() % 6);
        // Items may start up to 200 units left of or above the canvas and run past its right and
        // bottom edges, so cut-off shapes are covered too.
        it.rect = {U(-200, 1080), U(-200, 1920), U(4, 900), U(4, 900)};
        it.top = Colour(rng() % 2);
        // Two times in three the bottom repeats the top and the fill is plain; otherwise it is a
        // gradient.
        it.bottom = rng() % 3 ? it.top : Colour(rng() % 2);
        it.radius = rng() % 3 ? U(0, 60) : 0;
        it.feather = rng() % 4 ? 1.5f : U(0, 40);
        it.clip = rng() % 3 == 0;
        it.clipRect = {U(0, 900), U(0, 1700), U(50, 600), U(50, 900)};
        it.flipX = rng() % 4 == 0;
        it.flipY = rng() % 6 == 0;
        it.text = std::to_string(rng() % 100000);
        it.picture = &pictures[rng() % pictures.size()];
        if (it.kind == 5 && rng() % 3 == 0) it.rect = {0, 0, 1080, 1920}; // a backdrop over everything before it
        return it;
    }
    RandomScene() {
        for (int n : {8, 40, 96}) {
            Bitmap b(n, n);
            // The casts keep the low byte of each random number. About two thirds of the pixels
            // are fully opaque and the others get a random alpha, so what lies beneath shows
            // through in places.
            for (Rgba& p : b.pixels)
                p = {static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()),
                     static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng() % 3 ? 255 : rng())};
            pictures.push_back(std::move(b));
        }
        for (int i = 0; i < 60; ++i)
            items.push_back(Make());
    }
    // A few items change, move, come or go; sometimes they swap places in the order.
    void Step() {
        // Zero to three changes. Zero matters too: it can leave two frames identical, and then
        // there is nothing to repaint.
        const int changes = static_cast<int>(rng() % 4);
        for (int c = 0; c < changes; ++c) {
            const std::size_t i = rng() % items.size();
            switch (rng() % 5) {
            case 0: items[i] = Make(); break;
            case 1: items[i].rect.x += U(-30, 30); break;
            case 2: items[i].text = std::to_string(rng() % 100000); break;
            // The items stay the same and just their order differs, which still changes the pixels
            // where they overlap.
            case 3: std::swap(items[i], items[rng() % items.size()]); break;
            default: items[i].top.a = U(0, 1); break;
            }
        }
        if (rng() % 10 == 0) items.insert(items.begin() + static_cast<long>(rng() % items.size()), Make());
        // Erasing needs more than 20 items, so the list cannot run empty and the remainders by
        // items.size() stay defined.
        if (rng() % 10 == 0 && items.size() > 20) items.erase(items.begin() + static_cast<long>(rng() % items.size()));
    }
    // Changes nothing in the scene, so two renderers can be given exactly the same draws.
    void Draw(Renderer& r) const {
        for (const Item& it : items) {
            if (it.clip) r.PushClip(it.clipRect);
            switch (it.kind) {
            case 0: r.FillRoundedRect(it.rect, it.radius, it.top, it.bottom, it.feather); break;
            case 1: r.FillRect(it.rect, it.top); break;
            // The rectangle is reused: its corner is the circle's centre and an eighth of its
            // width the radius, at most about 112 units.
            case 2: r.FillCircle({it.rect.x, it.rect.y}, it.rect.w / 8, it.top); break;
            case 3: r.DrawBitmap(*it.picture, it.rect, it.top, it.flipX, it.flipY); break;
            case 4:
                // The size runs from 20 to 79: a width of 130 gives 20 + 130 % 60 = 30. The flips,
                // which have no use for text, choose the flag and the stretch instead.
                r.DrawText(it.text, 20 + static_cast<int>(it.rect.w) % 60, it.flipX, {it.rect.x, it.rect.y}, it.top,
                           it.flipY ? 1.3f : 1.0f);
                break;
            // Kind 5 ignores its own colours and darkens what is beneath, so earlier draws still
            // count under it.
            default: r.FillRect(it.rect, {0, 0, 0, 0.55f}); break;
            }
            if (it.clip) r.PopClip();
        }
    }
};

} // namespace

// Painting only where a frame's draws differ from the frame before's gives the
// very pixels of painting all of it, frame after frame.
TEST(Renderer, PaintingWhatChangedGivesThePixelsOfPaintingEverything) {
    FontLibrary fonts;
    ASSERT_FALSE(fonts.Init(FontConfig::Default()).has_value());
    auto all = SdlRenderer::CreateHeadless(270, 480, fonts, SdlRenderer::Repaint::Everything);
    auto changed = SdlRenderer::CreateHeadless(270, 480, fonts, SdlRenderer::Repaint::WhatChanged);
    ASSERT_TRUE(all && changed);
    // Frames that differ in one way each, from a first frame of a few overlapping draws.
    const Bitmap picture(16, 16, Rgba{0, 200, 0, 255});
    struct Step {
        const char* what;
        std::function<void(Renderer&)> draw;
    };
    // At x 100 and 300 the panels overlap from 300 to 600, and there the later one shows. That is
    // what makes swapping them visible.
    const auto panel = [](Renderer& r, float x, Color c) { r.FillRoundedRect({x, 300, 500, 400}, 30, c, c, 1.5f); };
    // The order of this list is part of the test: each step is judged as a change from the one
    // before.
    const Step steps[] = {
        {"first", [&](Renderer& r) { panel(r, 100, kRed); panel(r, 300, kBlue); }},
        {"the same", [&](Renderer& r) { panel(r, 100, kRed); panel(r, 300, kBlue); }},
        {"their order swapped", [&](Renderer& r) { panel(r, 300, kBlue); panel(r, 100, kRed); }},
        {"one gone", [&](Renderer& r) { panel(r, 300, kBlue); }},
        {"one come back under", [&](Renderer& r) { panel(r, 100, kRed); panel(r, 300, kBlue); }},
        {"a stretched picture over both", [&](Renderer& r) {
             panel(r, 100, kRed);
             panel(r, 300, kBlue);
             // At scale 0.25 this is 12.5, 62.5, 175 by 83.25 pixels. Its edges fall between
             // pixels, so redrawing just a part of it must still sample and blend as the whole
             // would.
             r.DrawBitmap(picture, {50, 250, 700, 333}, {1, 1, 1, 1});
         }},
        {"a change under part of the picture", [&](Renderer& r) {
             // The red panel moves by 20 units. Its upper part lies under the picture, which has
             // to be painted again there although its own draw is unchanged.
             panel(r, 120, kRed);
             panel(r, 300, kBlue);
             r.DrawBitmap(picture, {50, 250, 700, 333}, {1, 1, 1, 1});
         }},
        {"a backdrop over it all", [&](Renderer& r) {
             panel(r, 120, kRed);
             panel(r, 300, kBlue);
             r.DrawBitmap(picture, {50, 250, 700, 333}, {1, 1, 1, 1});
             // Lets 45 percent of what is below through: the picture's green of 200 ends near 90.
             // The draws beneath must therefore be right as well.
             r.FillRect({0, 0, 1080, 1920}, {0, 0, 0, 0.55f});
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Bitmap shots[2];
        int i = 0;
        // Index 0 is the renderer that repaints everything, the reference, and index 1 the one
        // that repaints what changed.
        for (SdlRenderer* r : {all.get(), changed.get()}) {
            r->BeginFrame(kBlack);
            step.draw(*r);
            shots[i++] = r->Screenshot();
            r->EndFrame();
        }
        ASSERT_EQ(shots[0].pixels, shots[1].pixels);
    }

    RandomScene scene;
    for (int frame = 0; frame < 120; ++frame) {
        SCOPED_TRACE(frame);
        // Blue on frame 50 alone, as the next match would be 147. The background thus changes
        // twice, going to blue and coming back to black.
        const Color background = frame % 97 == 50 ? kBlue : kBlack;
        Bitmap shots[2];
        int i = 0;
        for (SdlRenderer* r : {all.get(), changed.get()}) {
            r->BeginFrame(background);
            scene.Draw(*r);
            shots[i++] = r->Screenshot();
            r->EndFrame();
        }
        ASSERT_EQ(shots[0].pixels, shots[1].pixels);
        // Happens after frames 49 and 99. The first meets the blue background on the next frame;
        // the second checks forgotten textures by themselves.
        if (frame % 50 == 49) changed->ForgetBitmaps(); // textures made again: the next frame is painted whole
        // Steps after both renderers have drawn; stepping between them would give them different
        // scenes.
        scene.Step();
    }
}
