#pragma once
// `verdalune [--data-dir DIR] [--frames N]`: the game in a window.

#include "CommandLine.h"

namespace Verdalune {

// 0 when the window was closed and the game saved; 1 when the game cannot start;
// 2 for bad arguments or no display; 3 when the closing save failed; 4 when
// another game holds the data directory (a message box says so too).
int RunGameWindow(const CommandLine& line);

} // namespace Verdalune
