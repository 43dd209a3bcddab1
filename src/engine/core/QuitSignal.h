#pragma once
// The system asking the game to end: SIGTERM (a shutdown, `kill`), SIGINT
// (Ctrl-C) and SIGHUP (the terminal closed). The handler only notes it - a flag
// and a byte down a pipe, both safe inside a signal handler - and the frame
// loops look between frames, so the game ends through its close path (it saves)
// instead of dying where it stands. A second signal while the game closes ends
// it at once, as the signal would have without a handler.

#include <string_view>

namespace Verdalune::Engine::QuitSignal {

// Installs the handlers; the executable calls it first of all, so that a signal
// never finds the game without them.
void Install();
// Gives the signals their default action back (and ends the process by one that
// came already): for the modes that do not play, which never look for them.
void Release();
// The signal that arrived first, or 0.
int Received();
inline bool Requested() { return Received() != 0; }
// Readable once a signal has arrived (-1 before Install): wait on it beside the
// input, so a blocked read wakes up.
int WakeFd();
// "SIGTERM", "SIGINT", "SIGHUP" (or "a signal").
std::string_view Name(int signal);

// As if `signal` had arrived, and forgetting it: for tests of the loops.
void Raise(int signal);
void Clear();

} // namespace Verdalune::Engine::QuitSignal
