#pragma once
// `verdalune --headless ...`: the game without a window. A session is driven
// through the automation protocol (app/automation/Session.h), --play lets a simple
// player play for a while (app/HeadlessPlay.h), --monkey plays at random.

#include "CommandLine.h"

namespace Verdalune {

// 0 after `quit` or the end of input, 1 when the game cannot start, 2 when the
// script cannot be read, 3 when the closing save failed, 4 when another game
// holds the data directory.
int RunSession(const CommandLine& line);
// 0 when the run was played and saved; 1 when the data directory is unusable,
// 3 when the save could not be written (the previous file is kept), 4 when
// another game holds the data directory.
int RunPlay(const CommandLine& line);
// 0 when every invariant held, 6 when one broke (the report says which).
int RunMonkey(const CommandLine& line);

} // namespace Verdalune
