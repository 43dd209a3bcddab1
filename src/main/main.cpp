// The executable: picks a mode from the command line. Each mode lives in its own file.
#include "ArtSheet.h"
#include "ExitCodes.h"
#include "Gallery.h"
#include "GameWindow.h"
#include "Headless.h"
#include "SaveTransferMode.h"
#include "SimulateMode.h"
#include "engine/core/QuitSignal.h"
#include "engine/io/Files.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <string_view>
#include <unistd.h>

namespace {

// A standard stream that was closed before the start would hand its number to
// the first file opened (the lock, a save), and what is printed would land in
// it. Each closed one gets /dev/null read-only: reads end at once, writes fail.
void KeepStandardStreamsApart() {
    for (int fd = 0; fd <= 2; ++fd)
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            const int opened = ::open("/dev/null", O_RDONLY);
            if (opened >= 0 && opened != fd) {
                ::dup2(opened, fd);
                ::close(opened);
            }
        }
}

// Kill trials stop the game dead inside a save, at a step of the file layer
// that no outside timing reaches: VERDALUNE_KILL_AT=STEP:N[:BYTES].
void InstallKillTrial() {
    const char* rule = std::getenv("VERDALUNE_KILL_AT");
    if (!rule || !*rule) return;
    static Verdalune::Engine::FileFaults faults; // for the whole run
    if (!faults.KillAt(rule))
        std::fprintf(stderr, "verdalune: VERDALUNE_KILL_AT is not STEP:N[:BYTES]; ignored\n");
}

int Run(int argc, char** argv) {
    InstallKillTrial();
    if (argc >= 2 && std::string_view(argv[1]) == "--art-sheet") {
        Verdalune::Engine::QuitSignal::Release(); // each file is written whole or not at all
        return Verdalune::RunArtSheet(argc, argv);
    }
    if (argc >= 2 && std::string_view(argv[1]) == "--gallery") return Verdalune::RunGallery(argc, argv);
    if (Verdalune::IsSaveTransfer(argc, argv)) {
        Verdalune::Engine::QuitSignal::Release();
        return Verdalune::RunSaveTransfer(argc, argv);
    }
    if (Verdalune::IsSimulate(argc, argv)) {
        Verdalune::Engine::QuitSignal::Release(); // a long run stops at once on Ctrl+C; it writes nothing half-done that matters
        return Verdalune::RunSimulate(argc, argv);
    }
    // The game: ended by the system, it closes as when its window is closed (it saves).
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--headless") return Verdalune::RunHeadless(argc, argv);
    return Verdalune::RunGameWindow(argc, argv);
}

// What was printed must have arrived: a failed last flush turns success into
// its own exit code (a failure code already given stays).
int FinishOutput(int code) {
    std::cout.flush();
    errno = 0;
    const bool lost = !std::cout || std::fflush(stdout) != 0 || std::ferror(stdout);
    if (!lost) return code;
    std::fprintf(stderr, "verdalune: standard output could not be written%s%s\n", errno ? ": " : "",
                 errno ? std::strerror(errno) : "");
    return code == Verdalune::ExitCode::Ok ? Verdalune::ExitCode::OutputFailed : code;
}

// Before anything else, even the libraries' own start-up: a signal in the first
// moments must close the game as later ones do, not kill it where it stands.
// (Only the dynamic loader's mapping of the libraries comes earlier.) The
// sanitizers' run-time starts with the libraries, so under them it waits for main.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
constexpr bool QuitSignalBeforeMain = false;
#else
constexpr bool QuitSignalBeforeMain = true;
void InstallQuitSignalFirst(int, char**, char**) { Verdalune::Engine::QuitSignal::Install(); }
[[gnu::section(".preinit_array"), gnu::used]] void (*EarliestStart)(int, char**, char**) = InstallQuitSignalFirst;
#endif

} // namespace

int main(int argc, char** argv) {
    if (!QuitSignalBeforeMain) Verdalune::Engine::QuitSignal::Install();
    KeepStandardStreamsApart();
    // A reader that went away is an error to report, not the end of the game (which saves first).
    std::signal(SIGPIPE, SIG_IGN);
    return FinishOutput(Run(argc, argv));
}
