#pragma once
// `verdalune --art-sheet DIR`: contact sheets of every registered picture.

namespace Verdalune {

// Writes one PNG per group of pictures into `directory`; 0 on success.
int RunArtSheet(int argc, char** argv);

} // namespace Verdalune
