#pragma once
// A game played without a window, as `verdalune --headless --play` does: the app
// starts as it does on a device (the save under the data directory loaded, the
// time away replayed), a simple player plays SECONDS at 60 frames a second
// (pressing the Water clicker whenever it is free, buying the cheapest affordable
// generator every second), and the app closes, saving as it does.

#include "model/GameData.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Verdalune::App {

struct PlayOptions {
    // As given on the command line; empty: the per-user data directory.
    std::string dataDir;
    double seconds = 0.0;
    // The device clock's start, in DateTime ticks of local time, moving with the
    // frames; the real clock without it.
    std::optional<std::int64_t> clockTicks;
};

struct PlayOutcome {
    // DataDirectoryInUse: another game holds the data directory; nothing was touched.
    enum class Status { Played, DataDirectoryUnusable, DataDirectoryInUse, SaveFailed };
    Status status = Status::Played;
    // The state as one JSON line, when the game was played (also when its save failed).
    std::string state;
    // Why the data directory cannot be used (or who holds it), or why the save failed.
    std::string error;
};

PlayOutcome Play(const PlayOptions& options);

// The state as one JSON line: forest, seconds played, balances in the sheet's
// order, and every generator's unlocked flag, units owned and timer. Numbers
// read back exactly; infinities and NaN are the strings "Infinity", "-Infinity", "NaN".
std::string StateJson(const Model::GameData& data, double seconds);

} // namespace Verdalune::App
