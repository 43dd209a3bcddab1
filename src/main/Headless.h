#pragma once
// `verdalune --headless [--data-dir DIR] --play SECONDS [--clock TICKS]`: the
// command line of a headless run, read and checked; the game itself is played
// by the application (app/HeadlessPlay.h).

#include "app/HeadlessPlay.h"

#include <optional>
#include <string>

namespace Verdalune {

// The options of a headless run, or the reason they are unusable.
struct HeadlessParse {
    std::optional<App::PlayOptions> options;
    std::string error;
};
HeadlessParse ParseHeadless(int argc, char** argv);

// 0 when the run was played and saved; 1 when the data directory is unusable,
// 2 for bad arguments, 3 when the save could not be written (the previous file is kept).
int RunHeadless(int argc, char** argv);

} // namespace Verdalune
