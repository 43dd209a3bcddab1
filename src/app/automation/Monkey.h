#pragma once
// A monkey at the screen: the composed game played by random taps on whatever
// visible object takes taps, now and then a drag, a pause, the state replaced
// while in the background (a migration or a load), a time away, a quit and a
// restart, for a number of frames. It plays through the automation
// protocol as any script does, and checks after every frame what must always
// hold: no balance is NaN or negative, the objects and listeners stay bounded,
// memory stays bounded, every save reads back to the bytes it was written
// from, and a restart loads exactly the state the game quit with.
//
// A seed repeats a run exactly (the device clock starts at a fixed date unless
// given), so a broken invariant is found again by running that seed.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace Verdalune::App::Automation {

struct MonkeyOptions {
    std::filesystem::path dataDirectory; // required, the game's files go there
    std::int64_t frames = 0;
    std::uint64_t seed = 0;
    std::optional<std::int64_t> clockTicks;
    std::optional<std::filesystem::path> artCacheDirectory;
};

struct MonkeyReport {
    std::int64_t frames = 0;
    std::int64_t taps = 0, drags = 0, waits = 0, pauses = 0, aways = 0, restarts = 0, saves = 0;
    // Times the state was replaced while the game was in the background.
    std::int64_t replacements = 0;
    std::size_t peakObjects = 0, peakListeners = 0;
    std::int64_t peakResidentKiB = 0;
    double seconds = 0; // wall-clock time of the run
    // The first invariant that broke (with the frame), or why the game could not start.
    std::optional<std::string> failure;
    bool startFailed = false;
    bool directoryInUse = false; // the start failed as another game holds the directory
    bool interrupted = false; // a quit signal ended the run early

    std::string Json() const;
};

MonkeyReport RunMonkey(const MonkeyOptions& options);

} // namespace Verdalune::App::Automation
