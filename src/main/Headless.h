#pragma once
// `verdalune --headless ...`: the command line of a headless run, read and
// checked. With --play a simple player plays for a while (app/HeadlessPlay.h);
// without it the game is driven through the automation protocol
// (app/automation/Session.h).

#include "app/HeadlessPlay.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Verdalune {

// The options of a --play run, or the reason they are unusable.
struct HeadlessParse {
    std::optional<App::PlayOptions> options;
    std::string error;
};
HeadlessParse ParseHeadless(int argc, char** argv);

// The options of an automation session, or the reason they are unusable.
struct AutomationOptions {
    std::string dataDir; // empty: the per-user data directory
    std::optional<std::int64_t> clockTicks;
    std::uint64_t seed = 0;
    std::string script;    // empty: standard input
    std::string analytics; // the analytics service's dependency check outcome
    // --monkey FRAMES: random play for that many frames instead of commands.
    std::optional<std::int64_t> monkeyFrames;
};
struct AutomationParse {
    std::optional<AutomationOptions> options;
    std::string error;
};
AutomationParse ParseAutomation(int argc, char** argv);

// --play: 0 when the run was played and saved; 1 when the data directory is
// unusable, 2 for bad arguments, 3 when the save could not be written (the
// previous file is kept). A session: 0 after `quit` or the end of input, 1 when
// the game cannot start, 2 for bad arguments, 3 when the closing save failed.
// --monkey: 0 when every invariant held, 6 when one broke (the report says which).
int RunHeadless(int argc, char** argv);

} // namespace Verdalune
