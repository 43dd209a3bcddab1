// The executable: picks a mode from the command line (CommandLine.cpp holds every
// option and mode). Each mode lives in its own file.
#include "CommandLine.h"
#include "ExitCodes.h"
#include "engine/core/QuitSignal.h"
#include "engine/io/Files.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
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
    const Verdalune::ParsedCommandLine parsed = Verdalune::ParseCommandLine(argc, argv);
    if (!parsed.line) {
        std::fprintf(stderr, "verdalune: %s\n%s", parsed.error.c_str(), Verdalune::UsageOf(parsed.mode).c_str());
        return Verdalune::ExitCode::Usage;
    }
    // The modes that do not play never look for a quit signal: the signals end them as they would
    // any program (each file they write is written whole or not at all).
    using namespace Verdalune;
    if (parsed.line->mode & (ArtSheetMode | ExportMode | ImportMode | SimulateMode | HelpMode | VersionMode))
        Engine::QuitSignal::Release();
    return RunMode(*parsed.line);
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
