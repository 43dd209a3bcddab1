#include "devtools/gallery/WidgetGallery.h"
#include "engine/render/Font.h"
#include "engine/render/Png.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace Verdalune::Engine;
using namespace Verdalune::DevTools;

// The gallery drawn headless must match the committed picture. To accept a
// deliberate change of look: VERDALUNE_UPDATE_GOLDEN=1 ./tests_ui, then look at
// the picture before committing it.
TEST(Gallery, HeadlessFrameMatchesTheGoldenPicture) {
    FontLibrary fonts;
    ASSERT_FALSE(fonts.Init(FontConfig::Default()).has_value());
    const std::string golden =
        std::string(VERDALUNE_SOURCE_DIR) + "/tests/devtools/gallery/golden/gallery.png";
    Bitmap shot = WidgetGallery::Render(fonts, 540, 960);
    ASSERT_EQ(shot.width, 540);
    ASSERT_EQ(shot.height, 960);
    if (std::getenv("VERDALUNE_UPDATE_GOLDEN")) {
        ASSERT_TRUE(SavePng(shot, golden));
        GTEST_SKIP() << "golden picture rewritten: " << golden;
    }
    auto expected = LoadPng(golden);
    ASSERT_TRUE(expected.has_value()) << golden;
    ASSERT_EQ(expected->width, shot.width);
    ASSERT_EQ(expected->height, shot.height);

    // Small differences (a font hinting change) pass; a moved or missing widget does not.
    std::size_t off = 0;
    double total = 0;
    for (std::size_t i = 0; i < shot.pixels.size(); ++i) {
        const Rgba& a = shot.pixels[i];
        const Rgba& b = expected->pixels[i];
        const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        total += d;
        if (d > 24) ++off;
    }
    const double mean = total / static_cast<double>(shot.pixels.size());
    EXPECT_LT(off, shot.pixels.size() / 500) << "pixels clearly different: " << off;
    EXPECT_LT(mean, 0.6) << "mean difference per pixel";
    if (off >= shot.pixels.size() / 500 || mean >= 0.6) {
        const auto path = (std::filesystem::temp_directory_path() / "gallery_actual.png").string();
        SavePng(shot, path);
        ADD_FAILURE() << "the frame drawn is in " << path;
    }
}
