/*
 * Boots the whole game for each case and checks how the sound switch and the two volumes act on
 * the seven audio sources. Settings reach the manager in two ways: through its own calls while the
 * game runs, or from the store, filled before the boot or left by an earlier game. For a restart,
 * the first game quits and a second one boots on the same data directory. The checks then compare
 * the manager's answers, the stored numbers and the state of the sources.
 */
#include "ui/SoundsManager.h"

#include "../support/Screen.h"
#include "../support/StaticEvents.h"
#include "../support/TestGame.h"
#include "engine/audio/AudioSource.h"

#include <array>
#include <gtest/gtest.h>

using namespace Verdalune;
using Core::SoundsManager;
using Testing::TestGame;

namespace {

// The order matters: the volume test keeps loudness by index and reads small click at 0 and the
// music at 6. A new source put in between shifts those numbers.
std::array<Engine::AudioSource*, 7> Sources(const SoundsManager& s) {
    return {s.smallClick,     s.bigClick,   s.cancelSounds, s.newStorySound,
            s.nextStorySound, s.resetSound, s.mainAudio};
}

// Boots the game and runs the frame in which the manager first becomes active.
SoundsManager& Booted(TestGame& game) {
    game.Boot();
    game.app.RunFixedFrame();
    return game.Get<SoundsManager>();
}

} // namespace

TEST(SoundsManager, AFirstStartHasSoundOnAndTheMusicPlaying) {
    TestGame game;
    SoundsManager& sounds = Booted(game);
    EXPECT_TRUE(sounds.AudioEnabled());
    for (Engine::AudioSource* source : Sources(sounds)) {
        ASSERT_NE(source, nullptr);
        EXPECT_TRUE(source->enabled()) << source->name();
        EXPECT_NE(source->clip(), nullptr) << source->name();
    }
    EXPECT_TRUE(sounds.mainAudio->isPlaying());
    EXPECT_FALSE(
        game.app.Settings().HasKey(sounds.AudioEnabledKey)); // nothing is written until the player says so
}

TEST(SoundsManager, EachPlayStartsItsOwnSourceOnly) {
    TestGame game;
    SoundsManager& sounds = Booted(game);
    // Pairs each play method with the one source it must start, as member pointers, so one loop
    // covers them all. The music has no play method here and so no row.
    const std::pair<void (SoundsManager::*)(), Engine::AudioSource * SoundsManager::*> plays[] = {
        {&SoundsManager::PlaySmallClick, &SoundsManager::smallClick},
        {&SoundsManager::PlayBigClick, &SoundsManager::bigClick},
        {&SoundsManager::PlayCancelSound, &SoundsManager::cancelSounds},
        {&SoundsManager::PlayResetSound, &SoundsManager::resetSound},
        {&SoundsManager::PlayNextStorySound, &SoundsManager::nextStorySound},
        {&SoundsManager::PlayNewStorySound, &SoundsManager::newStorySound},
    };
    for (const auto& [play, source] : plays) {
        // Silence from the round before: a clip still running would count as started by this
        // round's call.
        for (Engine::AudioSource* s : Sources(sounds))
            if (s != sounds.mainAudio) s->Stop();
        (sounds.*play)();
        for (Engine::AudioSource* s : Sources(sounds)) {
            // The music plays on through every round, so it says nothing about the call.
            if (s == sounds.mainAudio) continue;
            EXPECT_EQ(s->isPlaying(), s == sounds.*source)
                << (sounds.*source)->name() << " played, " << s->name();
        }
    }
}

TEST(SoundsManager, SwitchedOffEverySourceIsSilentMusicIncludedAndStaysSoAfterARestart) {
    TestGame game;
    {
        SoundsManager& sounds = Booted(game);
        sounds.ChangeAudioSettings(false);
        // The fallback of -1 tells a missing key from a stored 0.
        EXPECT_EQ(game.app.Settings().GetInt("AudioEnabled", -1), 0);
        EXPECT_FALSE(sounds.AudioEnabled());
        for (Engine::AudioSource* source : Sources(sounds))
            EXPECT_FALSE(source->enabled()) << source->name();
        EXPECT_FALSE(sounds.mainAudio->isPlaying());
        // Play calls while switched off must leave their sources silent.
        sounds.PlaySmallClick();
        sounds.PlayResetSound();
        EXPECT_FALSE(sounds.smallClick->isPlaying());
        EXPECT_FALSE(sounds.resetSound->isPlaying());
        game.app.Quit();
    }
    // The first game is declared outside the block because its directory is still needed here.
    TestGame again(TestGame::Setup{.dataDirectory = game.dir.path()});
    SoundsManager& sounds = Booted(again);
    // Thirty frames give music that starts late the time to show itself.
    Testing::Screen(again).Frames(30);
    EXPECT_FALSE(sounds.AudioEnabled());
    for (Engine::AudioSource* source : Sources(sounds))
        EXPECT_FALSE(source->enabled()) << source->name();
    EXPECT_FALSE(sounds.mainAudio->isPlaying()); // the music never started

    // Back on: the music plays again by itself.
    sounds.ChangeAudioSettings(true);
    EXPECT_EQ(again.app.Settings().GetInt("AudioEnabled", -1), 1);
    EXPECT_TRUE(sounds.mainAudio->isPlaying());
    sounds.PlayBigClick();
    EXPECT_TRUE(sounds.bigClick->isPlaying());
    again.app.Quit();
    Testing::ExpectNoStaticListeners();
}

TEST(SoundsManager, OnlyAStoredOneReadsAsOn) {
    // Just 1 means on. The 2, -1 and 1000 rows would fail if any nonzero number counted.
    const std::pair<int, bool> cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}, {1000, false}};
    for (const auto& [stored, on] : cases) {
        TestGame game;
        // Stored before the boot, so the manager finds it when it starts.
        game.app.Settings().SetInt("AudioEnabled", stored);
        SoundsManager& sounds = Booted(game);
        EXPECT_EQ(sounds.AudioEnabled(), on) << "stored " << stored;
        EXPECT_EQ(sounds.mainAudio->enabled(), on) << "stored " << stored;
        EXPECT_EQ(sounds.mainAudio->isPlaying(), on) << "stored " << stored;
    }
}

// The two volumes scale the loudness each source has in the template: the sounds
// together, the music alone; kept across a restart, and apart from the switch.
TEST(SoundsManager, TheVolumesOfTheSoundsAndOfTheMusicAreKeptAndScaleTheirSources) {
    TestGame game;
    std::array<float, 7> full{};
    {
        SoundsManager& sounds = Booted(game);
        EXPECT_EQ(sounds.EffectsVolume(), 100);
        EXPECT_EQ(sounds.MusicVolume(), 100);
        const auto all = Sources(sounds);
        // Taken while both volumes are 100, so these are the unscaled values that later shares
        // multiply.
        for (std::size_t i = 0; i < all.size(); ++i) full[i] = all[i]->volume();
        EXPECT_FALSE(game.app.Settings().HasKey(SoundsManager::EffectsVolumeKey)) << "nothing written unasked";

        sounds.ChangeEffectsVolume(40);
        sounds.ChangeMusicVolume(150); // kept within 0 to 100
        EXPECT_EQ(sounds.MusicVolume(), 100);
        sounds.ChangeMusicVolume(20);
        for (std::size_t i = 0; i < all.size(); ++i) {
            // At 40, a sound whose own loudness is 0.5 comes to 0.2; the music at 20 would come to
            // 0.1.
            const float share = all[i] == sounds.mainAudio ? 0.2f : 0.4f;
            EXPECT_FLOAT_EQ(all[i]->volume(), full[i] * share) << all[i]->name();
        }
        // The switch leaves the volumes as they are.
        sounds.ChangeAudioSettings(false);
        sounds.ChangeAudioSettings(true);
        EXPECT_EQ(sounds.EffectsVolume(), 40);
        EXPECT_FLOAT_EQ(sounds.mainAudio->volume(), full[6] * 0.2f);
        EXPECT_EQ(game.app.Settings().GetInt(SoundsManager::EffectsVolumeKey), 40);
        EXPECT_EQ(game.app.Settings().GetInt(SoundsManager::MusicVolumeKey), 20);
        game.app.Quit();
    }
    TestGame again(TestGame::Setup{.dataDirectory = game.dir.path()});
    SoundsManager& sounds = Booted(again);
    EXPECT_EQ(sounds.EffectsVolume(), 40);
    EXPECT_EQ(sounds.MusicVolume(), 20);
    // Measured against the first game's full loudness: a share applied twice would give 0.16
    // instead of 0.4.
    EXPECT_FLOAT_EQ(sounds.smallClick->volume(), full[0] * 0.4f);
    EXPECT_FLOAT_EQ(sounds.mainAudio->volume(), full[6] * 0.2f);
    sounds.ChangeEffectsVolume(0);
    EXPECT_EQ(sounds.smallClick->volume(), 0);
    EXPECT_TRUE(sounds.AudioEnabled()) << "no sound is not the switch";
}

TEST(SoundsManager, AStoredVolumeOutsideItsRangeReadsAsTheNearestEnd) {
    // Both ends, a value just past the top and a huge one: -5 reads as 0, 101 and 1 << 30 as 100,
    // while 55 stays.
    const std::pair<int, int> cases[] = {{-5, 0}, {0, 0}, {55, 55}, {100, 100}, {101, 100}, {1 << 30, 100}};
    for (const auto& [stored, read] : cases) {
        TestGame game;
        game.app.Settings().SetInt(SoundsManager::EffectsVolumeKey, stored);
        game.app.Settings().SetInt(SoundsManager::MusicVolumeKey, stored);
        SoundsManager& sounds = Booted(game);
        EXPECT_EQ(sounds.EffectsVolume(), read) << stored;
        EXPECT_EQ(sounds.MusicVolume(), read) << stored;
    }
}
