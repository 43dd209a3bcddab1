/*
 * Runs the game without a window in three ways: random play that checks invariants, a session fed
 * commands from a descriptor, and a simple player for a set time. Each function copies the command
 * line's fields into the options of the app layer's runner, lets it do the work, and maps the
 * outcome to an exit code. Results go to standard output and complaints to standard error, so the
 * output can be read by another program.
 */
#include "Headless.h"

#include "ExitCodes.h"

#include "app/HeadlessPlay.h"
#include "app/analytics/LocalAnalytics.h"
#include "app/automation/Monkey.h"
#include "app/automation/Session.h"
#include "engine/core/QuitSignal.h"
#include "engine/io/DataDirectory.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <iostream>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Verdalune {

// Plays on a named directory or on a temporary one, prints the report as JSON whatever the
// outcome, and only then decides what becomes of the temporary directory. The seed is repeated in
// the failure message so that the run can be started again with it.
int RunMonkey(const CommandLine& o) {
    Engine::QuitSignal::Install();
    App::Automation::MonkeyOptions options;
    options.frames = o.monkeyFrames;
    options.seed = o.seed;
    options.clockTicks = o.clockTicks;
    if (const auto cache = Engine::DataDirectory::CacheDirectory(); !cache.empty()) options.artCacheDirectory = cache / "art";
    // Never the player's own game: a directory of its own unless one is named.
    std::string scratch;
    if (o.dataDir.empty()) {
        std::error_code ec;
        // mkdtemp replaces the six X's in place, so after the call the pattern holds the real
        // directory name. ec is tested first: without a temporary directory the path would be
        // relative, and the short circuit keeps mkdtemp from creating it in the working directory.
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "verdalune-monkey-XXXXXX").string();
        if (ec || !::mkdtemp(pattern.data())) {
            std::fprintf(stderr, "verdalune: cannot make a temporary data directory for the monkey\n");
            return ExitCode::CannotStart;
        }
        scratch = pattern;
        options.dataDirectory = scratch;
    } else {
        options.dataDirectory = o.dataDir;
    }
    const App::Automation::MonkeyReport report = App::Automation::RunMonkey(options);
    std::printf("%s\n", report.Json().c_str());
    // Flushed here so that a failed write is known before the exit code is chosen. It counts only
    // when the run itself went well; a failed start or a broken invariant keeps its own code.
    const bool printed = std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (report.failure) std::fprintf(stderr, "verdalune: the monkey found: %s (seed %llu)\n", report.failure->c_str(),
                                     static_cast<unsigned long long>(o.seed));
    // scratch is empty when the directory was named with --data-dir, so a directory the user chose
    // is never removed.
    if (!scratch.empty()) {
        if (report.failure)
            std::fprintf(stderr, "verdalune: its game is kept in %s\n", scratch.c_str());
        else
            std::filesystem::remove_all(scratch);
    }
    // A failed start is tested before failure, so it is not reported as a broken invariant even
    // when both are set.
    if (report.startFailed) return report.directoryInUse ? ExitCode::DataDirectoryInUse : ExitCode::CannotStart;
    if (report.failure) return ExitCode::InvariantBroken;
    return printed ? ExitCode::Ok : ExitCode::OutputFailed;
}

int RunSession(const CommandLine& o) {
    Engine::QuitSignal::Install();
    int input = STDIN_FILENO;
    if (!o.script.empty()) {
        // The type is checked on the opened descriptor, so the thing tested is the thing the
        // session reads, even if the name is pointed elsewhere meanwhile. Opening a pipe this way
        // waits until something opens it for writing.
        input = ::open(o.script.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        // A file or a pipe: a device (/dev/zero) or a folder is no script.
        if (input < 0 || ::fstat(input, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode))) {
            std::fprintf(stderr, "verdalune: cannot read the script '%s'%s\n", o.script.c_str(),
                         input < 0 ? "" : ": it is neither a file nor a pipe");
            return ExitCode::Usage;
        }
    }
    App::Automation::SessionOptions options;
    options.dataDirectory =
        Engine::DataDirectory::Resolve(o.dataDir.empty() ? std::nullopt : std::optional<std::string_view>(o.dataDir));
    if (options.dataDirectory.empty()) {
        std::fprintf(stderr, "verdalune: no data directory (no home directory): give --data-dir\n");
        return ExitCode::CannotStart;
    }
    options.clockTicks = o.clockTicks;
    options.seed = o.seed;
    // A name that ParseCheckMode does not know falls back to Available.
    options.analytics = Analytics::ParseCheckMode(o.analytics).value_or(Analytics::CheckMode::Available);
    if (const auto cache = Engine::DataDirectory::CacheDirectory(); !cache.empty()) options.artCacheDirectory = cache / "art";
    App::Automation::Session session(std::move(options));
    if (auto error = session.Start()) {
        std::fprintf(stderr, "verdalune: %s\n", error->c_str());
        return session.App().DataDirectoryInUse() ? ExitCode::DataDirectoryInUse : ExitCode::CannotStart;
    }
    // From here std::cout has its own buffer, apart from stdout's, so text written to the two
    // could arrive out of order. The final flush in main covers both.
    std::ios::sync_with_stdio(false);
    return App::Automation::RunSession(session, input, std::cout);
}

// Passes the data directory on as it was given, empty included, and reads everything it reports
// from the returned outcome.
int RunPlay(const CommandLine& line) {
    Engine::QuitSignal::Install();
    App::PlayOptions options;
    options.dataDir = line.dataDir;
    options.seconds = line.playSeconds;
    options.clockTicks = line.clockTicks;
    const App::PlayOutcome outcome = App::Play(options);
    // In these two cases no game was played, so there is no state to print. A failed save comes
    // later, after the state, because the play did happen and its result is still worth having.
    if (outcome.status == App::PlayOutcome::Status::DataDirectoryUnusable ||
        outcome.status == App::PlayOutcome::Status::DataDirectoryInUse) {
        std::fprintf(stderr, "verdalune: %s\n", outcome.error.c_str());
        const bool inUse = outcome.status == App::PlayOutcome::Status::DataDirectoryInUse;
        return inUse ? ExitCode::DataDirectoryInUse : ExitCode::CannotStart;
    }
    std::printf("%s\n", outcome.state.c_str());
    // Flushed before a possible save error, so that the state comes first when both streams go to
    // the same place.
    std::fflush(stdout);
    if (outcome.status == App::PlayOutcome::Status::SaveFailed) {
        std::fprintf(stderr, "verdalune: %s\n", outcome.error.c_str());
        return ExitCode::SaveFailed;
    }
    return ExitCode::Ok;
}

} // namespace Verdalune
