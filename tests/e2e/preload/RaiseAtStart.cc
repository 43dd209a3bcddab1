// Loaded into the game ahead of its libraries (LD_PRELOAD) by the signal test:
// a SIGTERM raised while the libraries start, before any of the game's own code
// after its first step has run, as a shutdown can come at any moment.
#include <csignal>

[[gnu::constructor]] static void RaiseAtStart() { std::raise(SIGTERM); }
