#pragma once
// `verdalune [--data-dir DIR] [--frames N]`: the game in a window.

namespace Verdalune {

// 0 when the window was closed and the game saved; 1 when there is no display or
// the game cannot start; 2 for bad arguments; 3 when the closing save failed.
int RunGameWindow(int argc, char** argv);

} // namespace Verdalune
