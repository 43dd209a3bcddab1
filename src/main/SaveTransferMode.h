#pragma once
// `verdalune --export FILE` and `verdalune --import FILE`: the save carried to
// and from a file, with the game closed.

#include "CommandLine.h"

namespace Verdalune {

// 0 when done; 1 when the save cannot be read or written (nothing changed), 4
// when a game holds the data directory.
int RunSaveTransfer(const CommandLine& line);

} // namespace Verdalune
