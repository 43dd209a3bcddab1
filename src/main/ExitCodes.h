#pragma once
// The executable's exit codes, the same in every mode (README lists them).

namespace Verdalune::ExitCode {

inline constexpr int Ok = 0;
// The game cannot start (the data directory cannot be used), or a save to
// export or import cannot be read or written.
inline constexpr int CannotStart = 1;
// Bad arguments (the usage is printed), or a window asked for with no display.
inline constexpr int Usage = 2;
// The save could not be written; the previous save file is left as it was.
inline constexpr int SaveFailed = 3;
// Another game holds the data directory; nothing was read or written.
inline constexpr int DataDirectoryInUse = 4;
// Standard output could not be written (a full disk, closed): what was printed
// never arrived. The game still saved.
inline constexpr int OutputFailed = 5;
// A monkey run found the game breaking one of its invariants.
inline constexpr int InvariantBroken = 6;

} // namespace Verdalune::ExitCode
