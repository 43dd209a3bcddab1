/*
 * Checks a disk cache of pictures and the art registration that uses it. Pictures are kept under a
 * name and a version, so a cache with another version does not find them, and they are gone once
 * it has saved its own. The cache is only a shortcut: when its files are damaged or cannot be
 * written, the art is painted again and has to come out pixel for pixel the same.
 */
#include "art/ArtCache.h"
#include "art/GameArt.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "../support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Verdalune;
namespace fs = std::filesystem;

namespace {

class ArtCacheTest : public ::testing::Test {
protected:
    TempDir root;
    // Built from root, so it must be declared after it.
    const fs::path dir = root / "art"; // not there yet: the cache makes it
};

// Distinct channel values, an alpha of 4 and two opposite corners expose swapped channels, flipped
// rows or lost alpha.
Engine::Bitmap Sample() {
    Engine::Bitmap b(3, 2);
    b.At(0, 0) = {255, 10, 20, 255};
    b.At(2, 1) = {1, 2, 3, 4};
    return b;
}

} // namespace

TEST_F(ArtCacheTest, APictureSavedIsReadBackExactlyOnlyUnderItsVersion) {
    Art::ArtCache cache(dir, "v1");
    EXPECT_FALSE(cache.Load("a"));
    cache.Save("a", Sample());
    auto back = cache.Load("a");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels, Sample().pixels);
    EXPECT_FALSE(cache.Load("b"));
    EXPECT_FALSE(Art::ArtCache(dir, "v2").Load("a")) << "another build must not see this build's pictures";
}

TEST_F(ArtCacheTest, ANewVersionDropsOldPicturesButNothingElse) {
    Art::ArtCache old(dir, "v1");
    old.Save("a", Sample());
    const fs::path stale = old.PathOf("a");
    std::ofstream(dir / "notes.txt") << "keep me";
    Art::ArtCache now(dir, "v2");
    now.Save("b", Sample());
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(dir / "notes.txt"));
    EXPECT_TRUE(now.Load("b"));
}

TEST_F(ArtCacheTest, BrokenOrUnwritableCachesOnlyCostTime) {
    Engine::LogCapture log;
    Engine::AssetStore first;
    Art::RegisterGameArt(first, nullptr, dir);
    const Engine::Bitmap painted = *first.GetSprite("resources_icons", "Fox_sicon");
    // Damage every cached file: the next start paints again and gets the same picture.
    int damaged = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::ofstream(e.path(), std::ios::trunc) << "not a picture";
        ++damaged;
    }
    // One sprite was asked for, so one file is cached: registering the art does not save the other
    // pictures.
    EXPECT_EQ(damaged, 1);
    Engine::AssetStore second;
    Art::RegisterGameArt(second, nullptr, dir);
    EXPECT_EQ(second.GetSprite("resources_icons", "Fox_sicon")->pixels, painted.pixels);
    // And it was replaced by a good file again.
    Engine::AssetStore third;
    Art::RegisterGameArt(third, nullptr, dir);
    EXPECT_EQ(third.GetSprite("resources_icons", "Fox_sicon")->pixels, painted.pixels);

    // A cache where nothing can be written: pictures still come out right.
    const fs::path file = dir / "plain-file";
    std::ofstream(file) << "x";
    Engine::AssetStore fourth;
    // A plain file stands where the parent directory should be, so the cache directory cannot be
    // created.
    Art::RegisterGameArt(fourth, nullptr, file / "sub");
    EXPECT_EQ(fourth.GetSprite("resources_icons", "Fox_sicon")->pixels, painted.pixels);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Art cache"));
}
