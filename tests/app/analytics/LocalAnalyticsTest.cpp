/*
 * Checks a service that appends game events as JSON lines to analytics.jsonl and answers
 * dependency checks from a thread of its own. Each test builds its service over a fresh temporary
 * directory, with an injected clock and, where needed, an injected write function, check mode or
 * check time, so the expected bytes can be computed with EventLine and compared whole. Event tests
 * read the file back and compare it with what the service lists in memory. Check tests go through
 * a continuation that sets an atomic flag on a good status and logs an error on a bad one.
 */
#include "app/analytics/LocalAnalytics.h"

#include "../../support/TempDir.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <set>
#include <sstream>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

using namespace Verdalune::Analytics;
using Verdalune::Engine::DateTime;
using Verdalune::Engine::LogCapture;
using Verdalune::Engine::LogLevel;

namespace {

// 1'230'000 ticks come to 0.123 s, so a tick is 100 ns and a millisecond is 10'000 of them.
const DateTime kNow = DateTime::FromParts(2026, 12, 24, 20, 8, 49).AddTicks(1'230'000); // .123

// Every event stamped by this clock gets the same time, so expected lines differ only by the
// event's name.
LocalAnalytics::NowFunction FixedClock() {
    return [] { return kNow; };
}

// Binary mode keeps every byte as written. A file that cannot be opened reads as an empty string,
// not as an error.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Splits at newlines and drops them. Text after the last newline is marked, so an unfinished line
// cannot pass for a whole one: "a\nb" gives "a" and "b<no newline>", while "a\n" gives just "a".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(text.substr(start, nl - start));
    if (start < text.size()) lines.push_back(text.substr(start) + "<no newline>");
    return lines;
}

// Runs one dependency check to its end and reports what the continuation saw.
struct CheckOutcome {
    DependencyStatus status;
    std::thread::id thread;
};
// The continuation holds references to this function's locals, so the function has to stay until
// the answer has come.
CheckOutcome RunCheck(LocalAnalytics& service, std::atomic<bool>& flag) {
    std::promise<CheckOutcome> done;
    auto outcome = done.get_future();
    service.CheckDependencies([&, mark = MarkAvailableWhenReady(flag)](DependencyStatus status) {
        // Marking comes before the promise is fulfilled, so the flag and any logged error are
        // already in place when the caller resumes.
        mark(status);
        done.set_value({status, std::this_thread::get_id()});
    });
    // A slow check is only recorded as a failure here; get() below still blocks until the value is
    // set.
    EXPECT_EQ(outcome.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    return outcome.get();
}

} // namespace

TEST(LocalAnalytics, ModeNamesAreParsedExactly) {
    EXPECT_EQ(ParseCheckMode("available"), CheckMode::Available);
    EXPECT_EQ(ParseCheckMode("unavailable"), CheckMode::Unavailable);
    EXPECT_EQ(ParseCheckMode("failing"), CheckMode::Failing);
    EXPECT_EQ(ParseCheckMode("throwing"), CheckMode::Throwing);
    for (std::string_view bad : {"", "Available", " available", "available ", "availablex", "throw", "0"})
        EXPECT_FALSE(ParseCheckMode(bad).has_value()) << "'" << bad << "'";
    // Round trip: the name given for each mode has to parse back to that same mode.
    for (CheckMode m : {CheckMode::Available, CheckMode::Unavailable, CheckMode::Failing, CheckMode::Throwing})
        EXPECT_EQ(ParseCheckMode(CheckModeName(m)), m);
}

TEST(LocalAnalytics, EventLinesAreJsonWithTheLocalTime) {
    // The name is written by the JSON writer (its escaping is tested with it).
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Bought_water", R"("Bought_water")"},
        {"say \"hi\" \\ bye", R"("say \"hi\" \\ bye")"},
        {"\xff", R"("\ufffd")"},
    };
    for (const auto& [name, quoted] : cases)
        EXPECT_EQ(EventLine(name, kNow),
                  "{\"event\": " + std::string(quoted) + ", \"time\": \"2026-12-24T20:08:49.123\"}\n")
            << name;
    // Zero parts are still padded: four digits for the year and three for the milliseconds.
    EXPECT_EQ(EventLine("e", DateTime::FromParts(1, 1, 1)), "{\"event\": \"e\", \"time\": \"0001-01-01T00:00:00.000\"}\n");
}

TEST(LocalAnalytics, EventsAreAppendedInOrderAndListed) {
    TempDir dir;
    int tick = 0;
    // The clock moves on one second per reading, from kNow. The times expected below hold only if
    // the service reads it exactly once per event and not at all before the first.
    LocalAnalytics service(dir.path() / "data", [&] { return kNow.AddSeconds(tick++); });
    // No dependency check runs in this test, so the directory is made by hand before the first
    // event.
    std::filesystem::create_directories(dir.path() / "data");
    service.LogEvent("Game_started");
    service.LogEvent("Bought_water");
    EXPECT_EQ(ReadFile(dir.path() / "data" / "analytics.jsonl"),
              EventLine("Game_started", kNow) + EventLine("Bought_water", kNow.AddSeconds(1)));
    EXPECT_EQ(service.LoggedEvents(), (std::vector<std::string>{"Game_started", "Bought_water"}));
    // Listed with their times as their lines have them.
    EXPECT_EQ(service.EventLog(), (std::vector<LoggedEvent>{{"Game_started", "2026-12-24T20:08:49.123"},
                                                            {"Bought_water", "2026-12-24T20:08:50.123"}}));
    // A second service (the next run) adds to the same file.
    LocalAnalytics later(dir.path() / "data", FixedClock());
    later.LogEvent("Bought_fruit");
    EXPECT_EQ(Lines(ReadFile(service.FilePath())).size(), 3u);
    // The list belongs to one service and starts empty: the file holds three lines by now, but
    // this service logged only one of them.
    EXPECT_EQ(later.LoggedEvents(), (std::vector<std::string>{"Bought_fruit"}));
}

TEST(LocalAnalytics, TwoServicesAppendingAtOnceWriteOnlyWholeLines) {
    TempDir dir;
    constexpr int kEach = 300;
    // Each thread builds its own service, so the two writers share nothing but the file.
    auto writer = [&](char who) {
        LocalAnalytics service(dir.path(), FixedClock());
        for (int i = 0; i < kEach; ++i)
            service.LogEvent(std::string(1, who) + std::to_string(i) + std::string(static_cast<std::size_t>(i % 97), who));
    };
    std::thread a(writer, 'a');
    std::thread b(writer, 'b');
    a.join();
    b.join();

    // The padding varies the line lengths and ends each name with its writer's letter: i = 100
    // gives "a100aaa", as 100 % 97 is 3. Both writers together make 600 different lines.
    std::set<std::string> expected;
    for (char who : {'a', 'b'})
        for (int i = 0; i < kEach; ++i)
            expected.insert(EventLine(std::string(1, who) + std::to_string(i) + std::string(static_cast<std::size_t>(i % 97), who), kNow));
    const std::vector<std::string> lines = Lines(ReadFile(dir / "analytics.jsonl"));
    ASSERT_EQ(lines.size(), expected.size());
    // A line mixed from two writers is not in the set, and neither is an unfinished tail, because
    // of the mark Lines adds to it.
    for (const std::string& line : lines) EXPECT_EQ(expected.count(line + "\n"), 1u) << line;
}

// A full disk behind the write: nothing torn, nothing half-written, one log line, and the game goes on.
TEST(LocalAnalytics, AFailedAppendLeavesEarlierLinesAndIsLoggedOnce) {
    struct Case {
        const char* what;
        std::function<ssize_t(int, const void*, std::size_t)> fullDisk;
        const char* logged;
    };
    // The second case really puts half of the line into the file, while the other two write
    // nothing. The texts are fragments looked for in the logged error; the first is the system's
    // message for ENOSPC.
    const Case cases[] = {
        {"error", [](int, const void*, std::size_t) -> ssize_t { errno = ENOSPC; return -1; }, "No space left on device"},
        {"short write", [](int fd, const void* bytes, std::size_t size) { return ::write(fd, bytes, size / 2); },
         "bytes written"},
        {"nothing written", [](int, const void*, std::size_t) -> ssize_t { return 0; }, "only 0 of"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        LogCapture log;
        bool full = false;
        LocalAnalytics::Options options;
        // The flag is read at each call, so the test can fill and empty the disk under a service
        // that is already running.
        options.write = [&](int fd, const void* bytes, std::size_t size) {
            return full ? c.fullDisk(fd, bytes, size) : ::write(fd, bytes, size);
        };
        LocalAnalytics service(dir.path(), FixedClock(), options);
        service.LogEvent("Game_started");
        const std::string before = ReadFile(service.FilePath());
        full = true;
        service.LogEvent("Bought_water");
        service.LogEvent("Bought_fruit");
        // After a short write this holds only if the half line that reached the file has been
        // taken out again.
        EXPECT_EQ(ReadFile(service.FilePath()), before);
        // Two appends failed, but only the first is reported.
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged));
        // Events stay in the service's list even when their lines could not be written.
        EXPECT_EQ(service.LoggedEvents().size(), 3u);
        // Room again: the next event follows the earlier lines whole.
        full = false;
        service.LogEvent("Seen_next_story");
        EXPECT_EQ(ReadFile(service.FilePath()), before + EventLine("Seen_next_story", kNow));
    }
}

TEST(LocalAnalytics, ALinkOrAPipeInTheLogsPlaceIsNeverWrittenThroughAndIsLoggedOnce) {
    TempDir dir, outside;
    const std::filesystem::path target = outside / "someone-elses-file";
    // The temporary stream closes at the end of this statement, so the contents are on disk before
    // any link points at them.
    std::ofstream(target) << "theirs\n";
    const std::pair<const char*, std::function<void(const std::filesystem::path&)>> places[] = {
        {"a link out of the data directory", [&](const auto& log) { std::filesystem::create_symlink(target, log); }},
        {"a link to the full device", [](const auto& log) { std::filesystem::create_symlink("/dev/full", log); }},
        {"a named pipe", [](const auto& log) { ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0); }},
    };
    for (const auto& [name, place] : places) {
        SCOPED_TRACE(name);
        const std::filesystem::path log = dir / "analytics.jsonl";
        // Removes the link or pipe of the previous round itself, never what a link points to. In
        // the first round there is nothing to remove, which is no error.
        std::filesystem::remove(log);
        place(log);
        LogCapture captured;
        LocalAnalytics service(dir.path(), FixedClock());
        // Opening a pipe for writing normally blocks while it has no reader, so in that case
        // merely returning from this call is part of what is tested.
        service.LogEvent("Game_started");
        service.LogEvent("Bought_water");
        EXPECT_EQ(captured.Count(LogLevel::Error), 1u);
        EXPECT_EQ(ReadFile(target), "theirs\n");
        // symlink_status looks at the entry itself without following it, so this shows that the
        // link or pipe was not replaced by a regular file.
        EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(log)));
    }
}

TEST(LocalAnalytics, AnUnwritablePlaceFailsTheCheckAndEventsAreLoggedOnce) {
    TempDir dir;
    std::ofstream(dir / "plain-file") << "not a directory";
    // A path below a regular file can never become a directory, whatever the user's permissions,
    // so the failure does not depend on who runs the test.
    const auto place = dir / "plain-file" / "data";
    LogCapture log;
    std::atomic<bool> flag{false};
    {
        LocalAnalytics service(place, FixedClock());
        EXPECT_EQ(RunCheck(service, flag).status, DependencyStatus::CheckFailed);
        EXPECT_FALSE(flag.load());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "status 2"));
        // The check has logged errors of its own, so the events are counted from here: two events
        // add one error.
        const std::size_t errorsAfterCheck = log.Count(LogLevel::Error);
        service.LogEvent("Game_started");
        service.LogEvent("Bought_water");
        EXPECT_EQ(log.Count(LogLevel::Error), errorsAfterCheck + 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Not a directory"));
    }
}

TEST(LocalAnalytics, ALineACrashLeftUnfinishedDoesNotSwallowTheNextOne) {
    TempDir dir;
    const std::string whole = EventLine("Game_started", kNow);
    // The second piece has no newline, as if the process had stopped in the middle of a write.
    std::ofstream(dir / "analytics.jsonl", std::ios::binary) << whole << "{\"event\": \"Bou";
    LocalAnalytics service(dir.path(), FixedClock());
    service.LogEvent("Bought_fruit");
    const std::vector<std::string> lines = Lines(ReadFile(service.FilePath()));
    // Three lines mean that the torn piece was ended before the new event was written. Appended
    // directly, the event would have joined it and left two.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0] + "\n", whole);
    EXPECT_EQ(lines[2] + "\n", EventLine("Bought_fruit", kNow));
}

TEST(LocalAnalytics, EachModeReportsItsStatusFromAnotherThread) {
    struct Case {
        CheckMode mode;
        DependencyStatus status;
        const char* logged; // nothing for a good check
    };
    const Case cases[] = {
        {CheckMode::Available, DependencyStatus::Available, nullptr},
        {CheckMode::Unavailable, DependencyStatus::Unavailable, "status 1 (unavailable)"},
        {CheckMode::Failing, DependencyStatus::CheckFailed, "status 2 (check failed)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CheckModeName(c.mode));
        TempDir dir;
        LogCapture log;
        std::atomic<bool> flag{false};
        LocalAnalytics::Options options;
        options.mode = c.mode;
        // The directory does not exist yet, so finding the log file in it later shows that the
        // check created it.
        LocalAnalytics service(dir / "fresh", FixedClock(), options);
        const CheckOutcome outcome = RunCheck(service, flag);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_NE(outcome.thread, std::this_thread::get_id());
        EXPECT_EQ(flag.load(), c.logged == nullptr);
        if (c.logged) EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged));
        else EXPECT_EQ(log.Lines().size(), 0u);
        // Only a good check makes (repairs) the data directory.
        EXPECT_EQ(std::filesystem::exists(dir / "fresh" / "analytics.jsonl"), c.logged == nullptr);
    }
}

TEST(LocalAnalytics, TheLoadingStepSetsTheFlagWithoutWaiting) {
    TempDir dir;
    std::atomic<bool> flag{false};
    LocalAnalytics service(dir.path(), FixedClock());
    StartDependencyCheck(service, flag);
    // Blocks for as long as the flag is false, so it depends on the setter notifying the atomic; a
    // check with a bad status would leave it waiting.
    flag.wait(false); // returns once the check's thread has set it
    EXPECT_TRUE(flag.load());
}

TEST(LocalAnalytics, AThrowingRequestIsSwallowedByTheLoadingStep) {
    TempDir dir;
    LocalAnalytics::Options options;
    options.mode = CheckMode::Throwing;
    LocalAnalytics service(dir.path(), FixedClock(), options);
    bool called = false;
    // In this mode the exception comes out of the call itself, on the caller's thread, and the
    // continuation is never run.
    EXPECT_THROW(service.CheckDependencies([&](DependencyStatus) { called = true; }), std::runtime_error);
    LogCapture log;
    std::atomic<bool> flag{false};
    EXPECT_NO_THROW(StartDependencyCheck(service, flag));
    EXPECT_FALSE(flag.load());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "could not be requested"));
    EXPECT_FALSE(called);
}

TEST(LocalAnalytics, DestroyingTheServiceStopsAPendingCheckAndJoinsIt) {
    TempDir dir;
    std::atomic<bool> called{false};
    {
        LocalAnalytics::Options options;
        // With an hour to go, both checks are still pending when the block ends and the destructor
        // has to stop them.
        options.checkTime = std::chrono::hours(1);
        LocalAnalytics service(dir.path(), FixedClock(), options);
        service.CheckDependencies([&](DependencyStatus) { called = true; });
        service.CheckDependencies([&](DependencyStatus) { called = true; });
    } // a check that was not stopped would hold this for an hour
    EXPECT_FALSE(called.load());
}

TEST(LocalAnalytics, WaitingForTheChecksReturnsOnceEveryOneHasAnswered) {
    TempDir dir;
    LocalAnalytics::Options options;
    // Long enough that the checks are normally still running when the wait begins.
    options.checkTime = std::chrono::milliseconds(20);
    LocalAnalytics service(dir.path(), FixedClock(), options);
    std::atomic<int> answers{0};
    service.CheckDependencies([&](DependencyStatus) { ++answers; });
    service.CheckDependencies([&](DependencyStatus) { ++answers; });
    service.WaitForChecks();
    EXPECT_EQ(answers.load(), 2);
    service.WaitForChecks(); // nothing left to wait for
}

TEST(LocalAnalytics, TheContinuationNamesEveryBadStatus) {
    // 7 and -3 match none of the statuses used here, so they are reported by number alone, without
    // a name in brackets.
    const std::pair<DependencyStatus, const char*> cases[] = {
        {DependencyStatus::Unavailable, "status 1 (unavailable)"},
        {DependencyStatus::CheckFailed, "status 2 (check failed)"},
        {static_cast<DependencyStatus>(7), "status 7"},
        {static_cast<DependencyStatus>(-3), "status -3"},
    };
    for (const auto& [status, text] : cases) {
        LogCapture log;
        std::atomic<bool> flag{false};
        // The continuation is called directly, with no service or thread, so its effects are
        // complete on return.
        MarkAvailableWhenReady(flag)(status);
        EXPECT_FALSE(flag.load()) << text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, text)) << text;
    }
    std::atomic<bool> flag{false};
    MarkAvailableWhenReady(flag)(DependencyStatus::Available);
    EXPECT_TRUE(flag.load());
}
