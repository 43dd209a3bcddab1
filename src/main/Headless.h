#pragma once
// `verdalune --headless [--data-dir DIR] --play SECONDS [--clock TICKS]`: plays a
// new game without a window for SECONDS of play at 60 frames a second (pressing
// the Water clicker whenever it is free, buying the cheapest affordable generator
// every second) and prints the state as one JSON object on the last line.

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

// The state a headless run starts from: the state of a first start.
Model::GameData HeadlessStartState(const HeadlessOptions& options);

// The state as one JSON line: forest, seconds played, balances in the sheet's
// order, and every generator's unlocked flag, units owned and timer.
std::string HeadlessStateJson(const Model::GameData& data, double seconds);

int RunHeadless(int argc, char** argv);

} // namespace Verdalune
