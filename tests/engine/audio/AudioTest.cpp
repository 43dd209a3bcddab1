/*
 * Plays sounds through AudioSource components in small scenes, with the output chosen through
 * SDL_AUDIODRIVER: a name that matches no driver gives a machine without sound, SDL's dummy driver
 * one that plays. The driver is set before the device is made, the device is lent to the scene
 * through its services, and sources in that scene are then told to play. Results are read from the
 * sources' own state and from captured log lines. The haptics check needs no scene and looks only
 * at the log.
 */
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Haptics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

using namespace Verdalune::Engine;

namespace {

// Makes a mono 16-bit sine. 0.2 seconds gives 4410 samples, and a step of 0.1 radian at 22050
// samples a second comes to about 351 Hz. The peak of 8000 stays well inside the range of int16_t.
AudioClip Tone(float seconds) {
    AudioClip clip;
    clip.name = "tone";
    clip.sampleRate = 22050;
    clip.channels = 1;
    clip.samples.resize(static_cast<std::size_t>(seconds * 22050));
    for (std::size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] = static_cast<std::int16_t>(8000 * std::sin(static_cast<double>(i) * 0.1));
    return clip;
}

// Runs with another audio driver, putting the previous one back after.
struct DriverOverride {
    std::string previous;
    // Kept apart from previous, so that a variable set to an empty string is told from one that
    // was not set at all.
    bool had;
    explicit DriverOverride(const char* driver) {
        const char* p = std::getenv("SDL_AUDIODRIVER");
        had = p != nullptr;
        // Copied before the setenv below, which may overwrite or move the text p points to.
        if (p) previous = p;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~DriverOverride() {
        if (had) setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }
};

} // namespace

TEST(Audio, WithoutASoundDeviceTheGameIsSilentAndSaysSoOnce) {
    // Declared ahead of the device, so it is destroyed after it and the old driver returns only
    // once the device is gone.
    DriverOverride none("no-such-driver");
    LogCapture log;
    AudioClip clip = Tone(0.2f);
    AudioDevice device;
    Scene scene("Sounds", SceneServices{nullptr, nullptr, &device, {}});
    AudioSource& source = scene.CreateObject("Sounds").AddComponent<AudioSource>();
    source.SetClip(&clip);
    source.Play();
    // The second Play must not log again: the Info count below stays at 1.
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FALSE(device.Available());
    EXPECT_EQ(log.Count(LogLevel::Info), 1u);
    EXPECT_TRUE(log.Contains("silent"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    // This scene is given no services, so there is no device to ask, and Play must still leave the
    // source silent.
    Scene quiet("Lent no sound output");
    AudioSource& mute = quiet.CreateObject("Sounds").AddComponent<AudioSource>();
    mute.SetClip(&clip);
    mute.Play();
    EXPECT_FALSE(mute.isPlaying());
}

// Making a sound costs start-up time: it is made when first heard, once, and
// never while there is no sound output to hear it.
TEST(Audio, AClipFromAMakerIsMadeOnFirstPlayOnlyWhenItCanBeHeard) {
    AudioClip clip = Tone(0.2f);
    int made = 0;
    const auto maker = [&] {
        ++made;
        return &clip;
    };
    {
        DriverOverride none("no-such-driver");
        AudioDevice device;
        Scene scene("Silent", SceneServices{nullptr, nullptr, &device, {}});
        AudioSource& source = scene.CreateObject("Sounds").AddComponent<AudioSource>();
        source.SetClip(maker);
        source.Play();
        EXPECT_EQ(made, 0);
        EXPECT_EQ(source.clip(), &clip); // asked for, it is made
        EXPECT_EQ(made, 1);
    }
    // The clip() call above raised the count to 1; the audible half counts from zero.
    made = 0;
    DriverOverride dummy("dummy");
    AudioDevice device;
    Scene scene("Heard", SceneServices{nullptr, nullptr, &device, {}});
    AudioSource& source = scene.CreateObject("Sounds").AddComponent<AudioSource>();
    source.SetClip(maker);
    EXPECT_EQ(made, 0);
    source.Play();
    source.Play();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(source.timesStarted(), 2);
    EXPECT_TRUE(source.isPlaying());
    // The cast selects the form of SetClip that takes a clip rather than a maker. With no clip,
    // Play starts nothing and the count stays at 2.
    source.SetClip(static_cast<const AudioClip*>(nullptr));
    source.Play();
    EXPECT_EQ(source.timesStarted(), 2);
}

TEST(Audio, SourcesPlayOnlyWhileEnabledAndMusicResumesWhenReEnabled) {
    DriverOverride dummy("dummy");
    AudioClip click = Tone(0.5f), music = Tone(0.5f);
    AudioDevice device;
    Scene scene("Sounds", SceneServices{nullptr, nullptr, &device, {}});
    GameObject& o = scene.CreateObject("Sounds");
    AudioSource& sfx = o.AddComponent<AudioSource>();
    sfx.SetClip(&click);
    sfx.Play();
    ASSERT_TRUE(device.Available());
    EXPECT_TRUE(sfx.isPlaying());

    AudioSource& bgm = o.AddComponent<AudioSource>();
    bgm.loop = true;
    // Set after the source was added and before any frame has run, hence the explicit Play below.
    // This flag is what brings the music back on SetEnabled(true); sfx does not set it.
    bgm.playOnEnable = true;
    bgm.SetClip(&music);
    bgm.Play();
    EXPECT_TRUE(bgm.isPlaying());

    sfx.SetEnabled(false);
    bgm.SetEnabled(false);
    EXPECT_FALSE(sfx.isPlaying());
    EXPECT_FALSE(bgm.isPlaying());
    sfx.Play(); // a disabled source stays silent
    EXPECT_FALSE(sfx.isPlaying());

    bgm.SetEnabled(true);
    EXPECT_TRUE(bgm.isPlaying());
    sfx.SetEnabled(true);
    EXPECT_FALSE(sfx.isPlaying()); // a one-shot does not replay by itself

    // Music set up after the source was added starts with the first frame.
    AudioSource& late = scene.CreateObject("Music").AddComponent<AudioSource>();
    late.SetClip(&music);
    late.loop = true;
    late.playOnEnable = true;
    EXPECT_FALSE(late.isPlaying());
    scene.RunFrame(1.0f / 60);
    EXPECT_TRUE(late.isPlaying());

    // Nor does a source on an inactive object.
    o.SetActive(false);
    sfx.Play();
    EXPECT_FALSE(sfx.isPlaying());
    // Active again, so that the silence checked next comes from the empty clip and not from the
    // object.
    o.SetActive(true);

    AudioClip empty;
    sfx.SetClip(&empty);
    sfx.Play();
    EXPECT_FALSE(sfx.isPlaying());
}

TEST(Haptics, WithoutAVibratorAVibrationIsOnlyLogged) {
    if (Haptics::Available()) GTEST_SKIP() << "this machine has a vibrator";
    LogCapture log;
    Haptics::PlaySuccess();
    EXPECT_TRUE(log.Contains("no vibrator"));
}
