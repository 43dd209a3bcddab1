#include "art/ArtNames.h"
#include "art/GameArt.h"
#include "engine/assets/AssetStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

using namespace Verdalune;

namespace {

double Peak(const Engine::AudioClip& c) {
    int peak = 0;
    for (auto s : c.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak / 32767.0;
}

double Rms(const Engine::AudioClip& c) {
    double sum = 0;
    for (auto s : c.samples) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / std::max<std::size_t>(1, c.samples.size())) / 32767.0;
}

} // namespace

TEST(GameSounds, SevenQuietDistinctClips) {
    Engine::AssetStore store;
    Art::RegisterGameArt(store);
    std::set<std::vector<std::int16_t>> seen;
    for (std::string_view name : {"smallClick", "bigClick", "cancelSounds", "newStorySound", "nextStorySound", "resetSound", "mainAudio"}) {
        SCOPED_TRACE(std::string(name));
        const Engine::AudioClip* clip = store.GetClip(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->channels, 1);
        EXPECT_GT(clip->DurationSeconds(), 0.02);
        // Audible but gentle: peaks well below full scale, nothing clipped.
        EXPECT_GT(Peak(*clip), 0.1);
        EXPECT_LT(Peak(*clip), 0.6);
        EXPECT_GT(Rms(*clip), 0.01);
        // Starts from silence: no click at the first sample (the music loops instead).
        if (name != "mainAudio") {
            EXPECT_LT(std::abs(clip->samples.front()), 200);
            EXPECT_LT(std::abs(clip->samples.back()), 200);
        }
        EXPECT_TRUE(seen.insert(clip->samples).second) << "two clips are the same";
    }
    // Clicks are short, the music is long.
    EXPECT_LT(store.GetClip("smallClick")->DurationSeconds(), 0.1);
    EXPECT_GT(store.GetClip("mainAudio")->DurationSeconds(), 10.0);
}

TEST(GameSounds, TheMusicLoopsWithoutAStepAtTheSeam) {
    Engine::AssetStore store;
    Art::RegisterGameArt(store);
    const Engine::AudioClip& music = *store.GetClip(Art::MusicClip);
    ASSERT_GT(music.samples.size(), 1000u);
    // The jump from the last sample back to the first is no larger than the clip's ordinary steps.
    double typical = 0;
    for (std::size_t i = 1; i < music.samples.size(); ++i) typical += std::abs(music.samples[i] - music.samples[i - 1]);
    typical /= static_cast<double>(music.samples.size() - 1);
    const int seam = std::abs(music.samples.front() - music.samples.back());
    EXPECT_LT(seam, typical * 4 + 1);
    // And the level just before the end matches the level just after the start.
    const auto window = [&](std::size_t from) {
        double sum = 0;
        for (std::size_t i = from; i < from + 2205; ++i) sum += std::abs(music.samples[i % music.samples.size()]);
        return sum / 2205;
    };
    const double before = window(music.samples.size() - 2205), after = window(0);
    EXPECT_NEAR(before, after, std::max(before, after) * 0.5 + 1);
}
