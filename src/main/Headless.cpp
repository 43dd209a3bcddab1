#include "Headless.h"

#include "Arguments.h"
#include "ExitCodes.h"

#include "app/analytics/LocalAnalytics.h"
#include "app/automation/Monkey.h"
#include "app/automation/Session.h"
#include "engine/core/DateTime.h"
#include "engine/io/DataDirectory.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <iostream>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace Verdalune {

namespace {

// Longer runs would take hours of machine time; a typo rather than a wish.
constexpr double MaxPlaySeconds = 1'000'000.0;
constexpr std::int64_t MaxMonkeyFrames = 1'000'000'000;

constexpr std::string_view AutomationUsage =
    "usage: verdalune --headless [--data-dir DIR] [--clock TICKS] [--seed N] [--script FILE] [--analytics MODE]\n"
    "  plays through the automation protocol: one command a line from standard input (or FILE), one JSON\n"
    "  answer a line on standard output (docs/automation.md)\n"
    "  --data-dir DIR   where the game keeps its files (created when missing)\n"
    "  --clock TICKS    the device clock's start (local date-time ticks); it moves only with the frames\n"
    "  --seed N         seeds the game's random numbers (default 0)\n"
    "  --script FILE    reads the commands from FILE; the session quits at its end\n"
    "  --analytics MODE the analytics service's dependency check: available, unavailable, failing or throwing\n"
    "usage: verdalune --headless --monkey FRAMES [--seed N] [--data-dir DIR] [--clock TICKS]\n"
    "  random taps on what is on screen for FRAMES frames, checking the game's invariants after every frame;\n"
    "  one JSON report line on standard output (without --data-dir the game plays in a temporary directory)\n";

constexpr std::string_view Usage =
    "usage: verdalune --headless [--data-dir DIR] --play SECONDS [--clock TICKS]\n"
    "  --play SECONDS  seconds of play at 60 frames a second, 0 to 1000000 (0 prints the state as loaded)\n"
    "  --data-dir DIR  where the game keeps its files (created when missing); the save there is loaded\n"
    "                  at the start and written at the end\n"
    "  --clock TICKS   start the device clock at this local date-time tick count and move it with the "
    "frames\n";

std::optional<double> ParseSeconds(std::string_view text) {
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<std::int64_t> ParseTicks(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> ParseSeed(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool IsPlay(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--play") return true;
    return false;
}

int RunMonkey(const AutomationOptions& o) {
    App::Automation::MonkeyOptions options;
    options.frames = *o.monkeyFrames;
    options.seed = o.seed;
    options.clockTicks = o.clockTicks;
    if (const auto cache = Engine::DataDirectory::CacheDirectory(); !cache.empty()) options.artCacheDirectory = cache / "art";
    // Never the player's own game: a directory of its own unless one is named.
    std::string scratch;
    if (o.dataDir.empty()) {
        std::error_code ec;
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
    const bool printed = std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (report.failure) std::fprintf(stderr, "verdalune: the monkey found: %s (seed %llu)\n", report.failure->c_str(),
                                     static_cast<unsigned long long>(o.seed));
    if (!scratch.empty()) {
        if (report.failure)
            std::fprintf(stderr, "verdalune: its game is kept in %s\n", scratch.c_str());
        else
            std::filesystem::remove_all(scratch);
    }
    if (report.startFailed) return report.directoryInUse ? ExitCode::DataDirectoryInUse : ExitCode::CannotStart;
    if (report.failure) return ExitCode::InvariantBroken;
    return printed ? ExitCode::Ok : ExitCode::OutputFailed;
}

int RunAutomation(int argc, char** argv) {
    const AutomationParse parsed = ParseAutomation(argc, argv);
    if (!parsed.options) {
        std::fprintf(stderr, "verdalune: %s\n%.*s", parsed.error.c_str(), static_cast<int>(AutomationUsage.size()),
                     AutomationUsage.data());
        return 2;
    }
    const AutomationOptions& o = *parsed.options;
    if (o.monkeyFrames) return RunMonkey(o);
    int input = STDIN_FILENO;
    if (!o.script.empty()) {
        input = ::open(o.script.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        // A file or a pipe: a device (/dev/zero) or a folder is no script.
        if (input < 0 || ::fstat(input, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode))) {
            std::fprintf(stderr, "verdalune: cannot read the script '%s'%s\n", o.script.c_str(),
                         input < 0 ? "" : ": it is neither a file nor a pipe");
            return 2;
        }
    }
    App::Automation::SessionOptions options;
    options.dataDirectory =
        Engine::DataDirectory::Resolve(o.dataDir.empty() ? std::nullopt : std::optional<std::string_view>(o.dataDir));
    if (options.dataDirectory.empty()) {
        std::fprintf(stderr, "verdalune: no data directory (no home directory): give --data-dir\n");
        return 1;
    }
    options.clockTicks = o.clockTicks;
    options.seed = o.seed;
    options.analytics = Analytics::ParseCheckMode(o.analytics).value_or(Analytics::CheckMode::Available);
    if (const auto cache = Engine::DataDirectory::CacheDirectory(); !cache.empty()) options.artCacheDirectory = cache / "art";
    App::Automation::Session session(std::move(options));
    if (auto error = session.Start()) {
        std::fprintf(stderr, "verdalune: %s\n", error->c_str());
        return session.App().DataDirectoryInUse() ? ExitCode::DataDirectoryInUse : ExitCode::CannotStart;
    }
    std::ios::sync_with_stdio(false);
    return App::Automation::RunSession(session, input, std::cout);
}

} // namespace

HeadlessParse ParseHeadless(int argc, char** argv) {
    HeadlessParse result;
    App::PlayOptions options;
    bool sawPlay = false, sawDir = false, sawClock = false;
    const auto fail = [&](std::string why) {
        result.error = std::move(why);
        return result;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--headless") continue;
        if (arg != "--play" && arg != "--data-dir" && arg != "--clock")
            return fail("unknown argument '" + std::string(arg) + "'");
        if (i + 1 >= argc) return fail(std::string(arg) + " needs a value");
        const std::string_view value = argv[++i];
        if (arg == "--play") {
            if (sawPlay) return fail("--play given twice");
            sawPlay = true;
            const auto seconds = ParseSeconds(value);
            if (!seconds) return fail("--play needs a number of seconds, not '" + std::string(value) + "'");
            if (*seconds < 0.0 || *seconds > MaxPlaySeconds)
                return fail("--play must be between 0 and 1000000 seconds, not " + std::string(value));
            options.seconds = *seconds;
        } else if (arg == "--data-dir") {
            if (sawDir) return fail("--data-dir given twice");
            sawDir = true;
            if (auto bad = CheckPathValue(arg, value, "a directory")) return fail(*bad);
            options.dataDir = std::string(value);
        } else {
            if (sawClock) return fail("--clock given twice");
            sawClock = true;
            const auto ticks = ParseTicks(value);
            if (!ticks || *ticks < 0 || *ticks > Engine::DateTime::MaxTicks)
                return fail("--clock needs a tick count between 0 and " +
                            std::to_string(Engine::DateTime::MaxTicks));
            options.clockTicks = *ticks;
        }
    }
    if (!sawPlay) return fail("--play is required");
    result.options = options;
    return result;
}

AutomationParse ParseAutomation(int argc, char** argv) {
    AutomationParse result;
    AutomationOptions options;
    options.analytics = "available";
    std::vector<std::string_view> seen;
    const auto fail = [&](std::string why) {
        result.error = std::move(why);
        return result;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--headless") continue;
        if (arg != "--data-dir" && arg != "--clock" && arg != "--seed" && arg != "--script" && arg != "--analytics" &&
            arg != "--monkey")
            return fail("unknown argument '" + std::string(arg) + "'");
        if (i + 1 >= argc) return fail(std::string(arg) + " needs a value");
        for (std::string_view s : seen)
            if (s == arg) return fail(std::string(arg) + " given twice");
        seen.push_back(arg);
        const std::string_view value = argv[++i];
        if (arg == "--data-dir") {
            if (auto bad = CheckPathValue(arg, value, "a directory")) return fail(*bad);
            options.dataDir = std::string(value);
        } else if (arg == "--clock") {
            const auto ticks = ParseTicks(value);
            if (!ticks || *ticks < 0 || *ticks > Engine::DateTime::MaxTicks)
                return fail("--clock needs a tick count between 0 and " + std::to_string(Engine::DateTime::MaxTicks));
            options.clockTicks = *ticks;
        } else if (arg == "--seed") {
            const auto seed = ParseSeed(value);
            if (!seed) return fail("--seed needs a whole number from 0 to 18446744073709551615");
            options.seed = *seed;
        } else if (arg == "--monkey") {
            const auto frames = ParseTicks(value);
            if (!frames || *frames < 1 || *frames > MaxMonkeyFrames)
                return fail("--monkey needs a number of frames from 1 to " + std::to_string(MaxMonkeyFrames));
            options.monkeyFrames = *frames;
        } else if (arg == "--script") {
            if (auto bad = CheckPathValue(arg, value, "a file")) return fail(*bad);
            options.script = std::string(value);
        } else {
            if (!Analytics::ParseCheckMode(value))
                return fail("--analytics must be " + std::string(Analytics::CheckModeChoices) + ", not '" +
                            std::string(value) + "'");
            options.analytics = std::string(value);
        }
    }
    if (options.monkeyFrames && !options.script.empty()) return fail("--monkey plays by itself: no --script");
    result.options = options;
    return result;
}

int RunHeadless(int argc, char** argv) {
    if (!IsPlay(argc, argv)) return RunAutomation(argc, argv);
    const HeadlessParse parsed = ParseHeadless(argc, argv);
    if (!parsed.options) {
        std::fprintf(stderr, "verdalune: %s\n%.*s", parsed.error.c_str(), static_cast<int>(Usage.size()),
                     Usage.data());
        return 2;
    }
    const App::PlayOutcome outcome = App::Play(*parsed.options);
    if (outcome.status == App::PlayOutcome::Status::DataDirectoryUnusable ||
        outcome.status == App::PlayOutcome::Status::DataDirectoryInUse) {
        std::fprintf(stderr, "verdalune: %s\n", outcome.error.c_str());
        const bool inUse = outcome.status == App::PlayOutcome::Status::DataDirectoryInUse;
        return inUse ? ExitCode::DataDirectoryInUse : ExitCode::CannotStart;
    }
    std::printf("%s\n", outcome.state.c_str());
    std::fflush(stdout);
    if (outcome.status == App::PlayOutcome::Status::SaveFailed) {
        std::fprintf(stderr, "verdalune: %s\n", outcome.error.c_str());
        return ExitCode::SaveFailed;
    }
    return 0;
}

} // namespace Verdalune
