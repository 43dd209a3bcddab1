/*
 * Checks that a bitmap comes back from a PNG file unchanged, and that failures give an empty or
 * false result with a logged error.
 */
#include "engine/core/Log.h"
#include "engine/render/Png.h"
#include "../../support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

using namespace Verdalune::Engine;

TEST(Png, PixelsSurviveAWriteAndRead) {
    Bitmap b(3, 2);
    b.At(0, 0) = {255, 0, 0, 255};
    // The last pixel of the 3 by 2 picture, half transparent, so swapped sides or altered colours
    // under partial alpha would show.
    b.At(2, 1) = {10, 20, 30, 128};
    const TempDir dir;
    const std::string path = (dir / "pixels.png").string();
    ASSERT_TRUE(SavePng(b, path));
    auto back = LoadPng(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->pixels, b.pixels);
}

TEST(Png, MissingOrBrokenFilesAreErrorsNotCrashes) {
    LogCapture log;
    EXPECT_FALSE(LoadPng("/nonexistent/dir/x.png"));
    // An empty bitmap has nothing to encode and is refused.
    EXPECT_FALSE(SavePng(Bitmap{}, "unused.png"));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}
