#pragma once
// `verdalune --export FILE` and `verdalune --import FILE`: the save carried to
// and from a file, with the game closed.

namespace Verdalune {

// Whether the command line asks for an export or an import.
bool IsSaveTransfer(int argc, char** argv);
// 0 when done; 1 when the save cannot be read or written (nothing changed), 2
// for bad arguments, 4 when a game holds the data directory.
int RunSaveTransfer(int argc, char** argv);

} // namespace Verdalune
