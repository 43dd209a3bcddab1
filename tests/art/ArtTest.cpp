/*
 * Checks the generated art from the store down to single pixels. The fixture builds one glyph
 * raster and one asset store for the whole suite, and its tests ask that store for pictures by
 * atlas and name, then judge presence, variety, greyness, difference and repeatability. The plain
 * tests further down build their own rasters to cover absent fonts, malformed text, glyph size and
 * edge colour, and resizing. Both groups share HasVisibleVariety, which asks only that a picture
 * is not blank and not flat.
 */
#include "art/ArtKit.h"
#include "art/ArtNames.h"
#include "art/GameArt.h"
#include "art/ResourceIcons.h"
#include "art/Scenes.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/render/GlyphRaster.h"
#include "model/ForestResources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

using namespace Verdalune;
using Engine::Bitmap;

namespace {

// Not blank: something visible, and not one flat colour.
bool HasVisibleVariety(const Bitmap& b) {
    // Two independent flags: a solid opaque square is visible but not varied, while a fully
    // transparent picture with mixed colour values is varied but not visible. Both fail.
    if (b.Empty()) return false;
    bool visible = false, varied = false;
    for (const auto& p : b.pixels) {
        visible |= p.a > 0;
        varied |= !(p == b.pixels.front());
    }
    return visible && varied;
}

// The statics belong to the suite, not to one test, so a test that changes the store changes it
// for the tests that run after it.
class GameArtTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        raster = std::make_shared<Engine::GlyphRaster>();
        store = std::make_unique<Engine::AssetStore>();
        Art::RegisterGameArt(*store, raster);
    }
    // Released in the reverse of the order of creation, so the fixture still holds the raster
    // while the store is destroyed.
    static void TearDownTestSuite() {
        store.reset();
        raster.reset();
    }
    // An ASSERT here leaves only this helper, not the calling test, so a loop of calls goes on and
    // reports each bad picture. The trace names the picture, since the failing line is the same
    // for every caller. The null check must come before the bitmap is read.
    static void ExpectPicture(const std::string& atlas, const std::string& name) {
        SCOPED_TRACE(atlas + " : " + name);
        ASSERT_TRUE(store->HasSprite(atlas, name));
        const Bitmap* b = store->GetSprite(atlas, name);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(HasVisibleVariety(*b));
    }
    static inline std::shared_ptr<Engine::GlyphRaster> raster;
    static inline std::unique_ptr<Engine::AssetStore> store;
};

} // namespace

TEST_F(GameArtTest, EveryResourceHasAnInlineIconAndOneBigPicture) {
    // A set over all the sheets together: insert reports false when a name was already met, so a
    // name held by two sheets is caught even if it belongs to no resource.
    std::set<std::string> bigNames;
    for (const auto& atlas : Art::BigPictureAtlases)
        for (const auto& [a, name] : store->SpriteNames())
            if (a == atlas) {
                EXPECT_TRUE(bigNames.insert(name).second) << "duplicate big picture " << name;
            }
    for (std::string_view r : Model::ForestResourcesNames) {
        ExpectPicture("resources_icons", std::string(r) + "_sicon");
        const std::string big = std::string(r) + "_big";
        EXPECT_EQ(bigNames.count(big), 1u) << big;
        // Counts the sheets through HasSprite, a separate route from the name list above. Exactly
        // one must answer: 0 means a missing picture, 2 an ambiguous one.
        int holders = 0;
        for (const auto& atlas : Art::BigPictureAtlases)
            if (store->HasSprite(atlas, big)) {
                ++holders;
                ExpectPicture(std::string(atlas), big);
            }
        EXPECT_EQ(holders, 1) << big;
    }
    // Knowledge upgrades show these instead of a resource's own picture; the key drops "_big".
    for (const char* custom : {"MoreWisps", "MoreAnts", "FastAnts"}) EXPECT_EQ(bigNames.count(std::string(custom) + "_big"), 1u);
    // Each of the three sheets holds pictures (an empty one is an asset error).
    for (const auto& atlas : Art::BigPictureAtlases) {
        // Adds 1 for each listed sprite whose atlas matches, the comparison counting as 0 or 1.
        int n = 0;
        for (const auto& [a, name] : store->SpriteNames()) n += a == atlas;
        EXPECT_GT(n, 0) << atlas;
    }
}

TEST_F(GameArtTest, LocationIconsAndInterfacePiecesExist) {
    for (std::string_view panel : {"Forest", "Wisps", "ForestHealth", "Summary", "Travel"})
        ExpectPicture("Sprites/ForestResources/Forest_UI", "panel_" + std::string(panel));
    for (std::string_view piece : {Art::WispLockBadge, Art::WispPlusBadge, Art::WispBoughtBadge, Art::LockIcon, Art::ArrowUp,
                                   Art::ArrowDown, Art::ArrowLeft, Art::ArrowRight, Art::HintArrowUp, Art::HintArrowLeft,
                                   Art::HintArrowRight, Art::HintBubble, Art::SettingsIcon, Art::AlbumIcon})
        ExpectPicture(std::string(Art::ForestUiAtlas), std::string(piece));
}

TEST_F(GameArtTest, EveryStoryForestAndAlbumPictureExists) {
    // Story pictures: the forest's name in lower case, "_story", a number; Burning has four for five pages.
    const std::pair<const char*, int> stories[] = {{"regular", 18}, {"burning", 4}, {"silent", 5}, {"fairy", 5},
                                                   {"mangroves", 4}, {"mountain", 5}, {"lakes", 6}, {"storm", 6}};
    // Holds one hash per distinct picture. Two pages with the same pixels would give one entry,
    // leaving the set smaller than the page count.
    std::set<std::uint64_t> distinct;
    int count = 0;
    for (const auto& [forest, n] : stories)
        for (int i = 1; i <= n; ++i) {
            const std::string name = std::string(forest) + "_story" + std::to_string(i);
            ExpectPicture(name, "");
            // Each pixel is packed into 32 bits, red lowest and alpha highest, so {1, 2, 3, 4}
            // becomes 0x04030201. Xor followed by multiplication makes the result depend on pixel
            // order, and unsigned overflow simply wraps. Alpha is cast before its shift because
            // 255 << 24 does not fit a signed 32-bit int.
            std::uint64_t h = 1469598103934665603ull;
            for (const auto& p : store->GetSprite(name)->pixels) h = (h ^ (p.r | p.g << 8 | p.b << 16 | static_cast<std::uint32_t>(p.a) << 24)) * 1099511628211ull;
            distinct.insert(h);
            ++count;
        }
    // The table adds up as 18+4+5+5+4+5+6+6. Adding or removing a page means changing its row and
    // both of these totals.
    EXPECT_EQ(count, 53);
    EXPECT_EQ(distinct.size(), 53u) << "every page has its own picture";
    for (std::string_view forest : Model::ForestTypeNames) {
        ExpectPicture("Sprites/Reset/" + std::string(forest) + "_reset", "");
        ExpectPicture("Sprites/AlbumResources/" + std::string(forest), "");
        ExpectPicture("Sprites/AlbumResources/" + std::string(forest) + "_inactive", "");
    }
    ExpectPicture("albumItemLocked", "");
}

TEST_F(GameArtTest, ANeverVisitedForestsCardIsGreyAndDim) {
    // Averages over fully opaque pixels only, so soft edges do not count. Saturation is the
    // largest channel minus the smallest, light is the largest: {200, 100, 50} gives 150 and 200,
    // while grey {90, 90, 90} gives 0 and 90.
    const auto stats = [](const Bitmap& b) {
        double sat = 0, light = 0;
        int n = 0;
        for (const auto& p : b.pixels)
            if (p.a == 255) {
                const int mx = std::max({p.r, p.g, p.b}), mn = std::min({p.r, p.g, p.b});
                sat += mx - mn;
                light += mx;
                ++n;
            }
        // With no opaque pixel the divisor stays 1 and both averages are 0, instead of a division
        // by zero.
        return std::pair{sat / std::max(1, n), light / std::max(1, n)};
    };
    for (std::string_view forest : {"Burning", "Fairy", "Regular"}) {
        const auto [activeSat, activeLight] = stats(*store->GetSprite("Sprites/AlbumResources/" + std::string(forest)));
        const auto [idleSat, idleLight] = stats(*store->GetSprite("Sprites/AlbumResources/" + std::string(forest) + "_inactive"));
        // Both limits are relative to the same forest's active card: averages of 80 and 200 there
        // require less than 40 and less than 160 here.
        EXPECT_LT(idleSat, activeSat * 0.5) << forest;
        EXPECT_LT(idleLight, activeLight * 0.8) << forest;
    }
}

TEST_F(GameArtTest, SmallIconsAreDistinctAtFortyPixels) {
    // Downscaled as a text line shows them, every pair of icons must still differ visibly.
    std::vector<std::pair<std::string, Bitmap>> icons;
    for (std::string_view r : Model::ForestResourcesNames)
        icons.emplace_back(std::string(r), Engine::ResizeBitmap(*store->GetSprite("resources_icons", std::string(r) + "_sicon"), 40, 40));
    // Starting j after i compares each pair once and never an icon with itself. The common 40 by
    // 40 size lets one index k address the same spot in both.
    for (std::size_t i = 0; i < icons.size(); ++i)
        for (std::size_t j = i + 1; j < icons.size(); ++j) {
            double diff = 0;
            const auto& a = icons[i].second.pixels;
            const auto& b = icons[j].second.pixels;
            for (std::size_t k = 0; k < a.size(); ++k) {
                // Colours are weighted by alpha, so the hidden colour of a transparent pixel adds
                // nothing.
                const double aa = a[k].a / 255.0, ba = b[k].a / 255.0;
                diff += std::fabs(a[k].r * aa - b[k].r * ba) + std::fabs(a[k].g * aa - b[k].g * ba) +
                        std::fabs(a[k].b * aa - b[k].b * ba) + 255 * std::fabs(aa - ba);
            }
            // Scales the sum to 0..1 over four channels. Opaque white against transparent adds 3 *
            // 255 + 255 = 1020 per pixel, which is 1.0; the 0.02 limit is an average of about 5
            // levels per channel.
            diff /= a.size() * 4 * 255.0;
            EXPECT_GT(diff, 0.02) << icons[i].first << " vs " << icons[j].first;
        }
}

TEST_F(GameArtTest, PicturesComeOutTheSameOnEveryBuild) {
    // Full copies, so the comparison does not rest on cached pictures. After clearing, the three
    // are asked for in another order, which can expose a picture that depends on what was drawn
    // before it.
    const Bitmap first = *store->GetSprite("resources_icons", "Soil_sicon");
    const Bitmap firstBig = *store->GetSprite("Sprites/ForestResources/forest_resources", "Water_big");
    const Bitmap story = *store->GetSprite("storm_story4");
    store->ClearCache();
    EXPECT_EQ(store->GetSprite("storm_story4")->pixels, story.pixels);
    EXPECT_EQ(store->GetSprite("resources_icons", "Soil_sicon")->pixels, first.pixels);
    EXPECT_EQ(store->GetSprite("Sprites/ForestResources/forest_resources", "Water_big")->pixels, firstBig.pixels);
}

TEST_F(GameArtTest, TheEmojiFontHoldsEveryGlyphTheIconsUse) {
    ASSERT_TRUE(raster->HasEmojiFont()) << "fonts-noto-color-emoji is a build dependency";
    for (std::string_view e : Art::IconEmoji()) EXPECT_NE(raster->EmojiStrike(e), nullptr) << raster->LastError();
}

TEST(GlyphRaster, MissingFontsAreErrorsAndIconsFallBackToDrawnShapes) {
    // Declared before the raster, so errors logged while the raster is being built can be counted
    // too.
    Engine::LogCapture log;
    auto raster = std::make_shared<Engine::GlyphRaster>(Engine::FontPaths{"/nonexistent/emoji.ttf", "", ""});
    EXPECT_FALSE(raster->HasEmojiFont());
    EXPECT_FALSE(raster->HasTextFont());
    EXPECT_FALSE(raster->Emoji("\U0001F4A7", 32));
    EXPECT_FALSE(raster->LastError().empty());
    EXPECT_FALSE(raster->Text("hello", 16, {255, 255, 255, 255}));
    EXPECT_GE(log.Count(Engine::LogLevel::Error), 1u);
    // The kit gets the same fontless raster, so these pictures must reach visible variety without
    // any glyph.
    Art::ArtKit kit(raster);
    EXPECT_TRUE(HasVisibleVariety(Art::MakeResourceIcon(kit, "Water", 64, true)));
    EXPECT_TRUE(HasVisibleVariety(Art::MakeResourceIcon(kit, "Fox", 64, false)));
    EXPECT_TRUE(HasVisibleVariety(Art::MakeStoryPicture(kit, "mountain_story4")));
    EXPECT_TRUE(HasVisibleVariety(Art::MakeAlbumPicture(kit, Model::ForestType::Fairy, true)));
}

TEST(GlyphRaster, RejectsMalformedInputWithoutCrashing) {
    Engine::GlyphRaster raster;
    // In turn: no bytes, a four-byte UTF-8 sequence cut after two, two bytes that UTF-8 never
    // uses, and a two-byte lead without its second byte. The message prints the length because the
    // bytes are not printable text.
    for (const char* bad : {"", "\xF0\x9F", "\xFF\xFE", "\xC3"}) {
        EXPECT_EQ(raster.EmojiStrike(bad), nullptr) << "input of " << std::string(bad).size() << " bytes";
    }
    EXPECT_FALSE(raster.Emoji("\U0001F4A7", 0));
    EXPECT_FALSE(raster.Text("x", 0, {255, 255, 255, 255}));
    // A code point the font does not have.
    EXPECT_EQ(raster.EmojiStrike("\U000E0000"), nullptr);
}

TEST(GlyphRaster, EmojiAndTextAreRasterisedAtTheAskedSize) {
    Engine::GlyphRaster raster;
    ASSERT_TRUE(raster.HasEmojiFont());
    // Another raster (the interface's text, say) closing must not shut the font library under this one.
    { Engine::GlyphRaster other; ASSERT_TRUE(other.Text("x", 12, {255, 255, 255, 255})); }
    auto drop = raster.Emoji("\U0001F4A7", 40);
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->width, 40);
    EXPECT_EQ(drop->height, 40);
    EXPECT_TRUE(HasVisibleVariety(*drop));
    // A colour glyph: the water drop is blue, not the white it is asked in.
    long blue = 0, red = 0;
    for (const auto& p : drop->pixels)
        if (p.a > 200) blue += p.b, red += p.r;
    EXPECT_GT(blue, red);
    // Edges keep the glyph's colour (straight alpha), so they do not darken when drawn.
    const Engine::Bitmap* strike = raster.EmojiStrike("\U0001F4A7");
    ASSERT_NE(strike, nullptr);
    // Takes partly covered pixels, alpha 21 to 199. If colour were stored multiplied by alpha, a
    // blue of 240 at alpha 100 would read about 94 and pull the average below 150. The assertion
    // on edges also keeps the division from dividing by zero.
    long edgeBlue = 0, edges = 0;
    for (const auto& p : strike->pixels)
        if (p.a > 20 && p.a < 200) edgeBlue += p.b, ++edges;
    ASSERT_GT(edges, 0);
    EXPECT_GT(edgeBlue / edges, 150);
    auto text = raster.Text("Verdalune", 20, {255, 255, 255, 255}, true);
    ASSERT_TRUE(text);
    EXPECT_GT(text->width, text->height);
    EXPECT_TRUE(HasVisibleVariety(*text));
}

TEST(ResizeBitmap, ShrinkingKeepsEdgeColourAndAveragesCoverage) {
    // An opaque red pixel beside a transparent black one: a straight average would darken the red.
    Bitmap src(2, 2);
    src.At(0, 0) = src.At(0, 1) = {200, 0, 0, 255};
    src.At(1, 0) = src.At(1, 1) = {0, 0, 0, 0};
    const Bitmap out = Engine::ResizeBitmap(src, 1, 1);
    ASSERT_EQ(out.width, 1);
    EXPECT_EQ(out.At(0, 0).r, 200);
    // Two of four pixels are opaque, so the mean alpha is 127.5 and the tolerance admits rounding
    // either way. Red stays 200 because it is weighted by alpha; an unweighted mean would give
    // 100.
    EXPECT_NEAR(out.At(0, 0).a, 128, 1);
    // Growing keeps the corners' colours.
    const Bitmap up = Engine::ResizeBitmap(src, 8, 8);
    EXPECT_EQ(up.At(0, 0).r, 200);
    EXPECT_EQ(up.At(7, 7).a, 0);
    EXPECT_TRUE(Engine::ResizeBitmap(Bitmap{}, 4, 4).Empty());
}
