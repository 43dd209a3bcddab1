#pragma once
// `verdalune --headless [--data-dir DIR] --play SECONDS [--clock TICKS]`: starts the
// game as the app does (loading the save under the data directory, with the time
// away replayed), plays SECONDS at 60 frames a second without a window (pressing
// the Water clicker whenever it is free, buying the cheapest affordable generator
// every second), prints the state as one JSON object on the last line and saves
// as the app does when it is closed.

#include "model/GameData.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Verdalune {

struct HeadlessOptions {
    std::string dataDir;
    double seconds = 0.0;
    // The device clock's start, in DateTime ticks of local time; the real clock without it.
    std::optional<std::int64_t> clockTicks;
};

// The options of a headless run, or the reason they are unusable.
struct HeadlessParse {
    std::optional<HeadlessOptions> options;
    std::string error;
};
HeadlessParse ParseHeadless(int argc, char** argv);

// The state as one JSON line: forest, seconds played, balances in the sheet's
// order, and every generator's unlocked flag, units owned and timer.
std::string HeadlessStateJson(const Model::GameData& data, double seconds);

// 0 when the run was played and saved; 1 when the data directory is unusable,
// 2 for bad arguments, 3 when the save could not be written (the previous file is kept).
int RunHeadless(int argc, char** argv);

} // namespace Verdalune
