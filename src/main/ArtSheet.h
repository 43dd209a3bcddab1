#pragma once
// `verdalune --art-sheet DIR`: contact sheets of every registered picture.

#include "CommandLine.h"

namespace Verdalune {

// Writes one PNG per group of pictures into `directory`; 0 on success.
int RunArtSheet(const CommandLine& line);

} // namespace Verdalune
