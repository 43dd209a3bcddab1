/*
 * Appends game events to a file as JSON lines and answers dependency checks from background
 * threads. LogEvent stamps an event, then under mutex_ records it in memory and appends its line,
 * so both keep one order. CheckDependencies starts a thread in RunCheck, which waits, picks a
 * status by mode and hands it to the continuation. ProbeFile and Append open the file through the
 * same OpenLog, so the check meets the conditions a later write will meet.
 */
#include "app/analytics/LocalAnalytics.h"

#include "engine/core/Log.h"
#include "utils/Json.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace Verdalune::Analytics {

namespace {

// Read in both directions, by ParseCheckMode and CheckModeName. A new mode needs a row here, or
// its name comes out as "available".
constexpr std::array<std::pair<std::string_view, CheckMode>, 4> kModes{{
    {"available", CheckMode::Available},
    {"unavailable", CheckMode::Unavailable},
    {"failing", CheckMode::Failing},
    {"throwing", CheckMode::Throwing},
}};

std::string ErrorText(int err) { return std::strerror(err); }

} // namespace

std::optional<CheckMode> ParseCheckMode(std::string_view text) {
    for (const auto& [name, mode] : kModes)
        if (name == text) return mode;
    return std::nullopt;
}

std::string_view CheckModeName(CheckMode mode) {
    for (const auto& [name, m] : kModes)
        if (m == mode) return name;
    return "available";
}

std::string EventTimeText(const Engine::DateTime& t) {
    char buf[32];
    // A tick is 100 ns, so 10,000 make a millisecond: 12,345,678 ticks are 1,234 ms, and the
    // remainder leaves 234 for the fraction.
    const int millis = static_cast<int>((t.Ticks() / 10'000) % 1000);
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", t.Year(), t.Month(), t.Day(), t.Hour(),
                  t.Minute(), t.Second(), millis);
    return buf;
}

namespace {

// Takes the time as text so that LogEvent can keep the very string its line carries.
std::string LineOf(std::string_view name, std::string_view timeText) {
    Utils::Json line = Utils::Json::MakeObject();
    line.Set("event", name);
    line.Set("time", timeText);
    return line.Dump() + "\n";
}

} // namespace

std::string EventLine(std::string_view name, const Engine::DateTime& time) {
    return LineOf(name, EventTimeText(time));
}

LocalAnalytics::LocalAnalytics(std::filesystem::path directory, NowFunction now, Options options)
    : directory_(std::move(directory)), now_(std::move(now)), options_(std::move(options)) {
    if (!now_) throw std::invalid_argument("LocalAnalytics needs a clock");
}

LocalAnalytics::~LocalAnalytics() {
    // Moved out under the lock but joined outside it: a continuation that logs an event needs
    // mutex_, and joining while holding it would deadlock.
    std::vector<std::jthread> checks;
    {
        std::lock_guard lock(mutex_);
        checks.swap(checks_);
    }
    // All are asked to stop before the first join, so their waits end together and not one after
    // another.
    for (std::jthread& t : checks) t.request_stop();
    checks.clear(); // joins
}

// Waits only for checks asked for before the swap. Must not be called from a continuation, whose
// thread would then be joining itself.
void LocalAnalytics::WaitForChecks() {
    std::vector<std::jthread> checks;
    {
        std::lock_guard lock(mutex_);
        checks.swap(checks_);
    }
    // Joined before they go: a jthread let go would first be asked to stop.
    for (std::jthread& t : checks) t.join();
}

void LocalAnalytics::CheckDependencies(Continuation then) {
    // Thrown before a thread exists, so the continuation never runs in this mode.
    if (options_.mode == CheckMode::Throwing) throw std::runtime_error("the analytics service refused the request");
    std::lock_guard lock(mutex_);
    checks_.emplace_back([this, then = std::move(then)](std::stop_token stop) { RunCheck(stop, then); });
}

void LocalAnalytics::RunCheck(std::stop_token stop, const Continuation& then) {
    if (options_.checkTime.count() > 0) {
        std::unique_lock lock(waitMutex_);
        // The predicate stays false, so a spurious wake-up does not shorten the wait; only the
        // timeout or a stop request ends it.
        wake_.wait_for(lock, stop, options_.checkTime, [] { return false; });
    }
    // A stop that comes later than this no longer holds the answer back; the destructor's join
    // then waits for the continuation to return.
    if (stop.stop_requested()) return;
    DependencyStatus status = DependencyStatus::Available;
    switch (options_.mode) {
    case CheckMode::Available: status = ProbeFile(); break;
    case CheckMode::Unavailable: status = DependencyStatus::Unavailable; break;
    case CheckMode::Failing: status = DependencyStatus::CheckFailed; break;
    case CheckMode::Throwing: return; // refused before a thread was started
    }
    if (!then) return;
    // An exception that left the thread's function would terminate the whole process.
    try {
        then(status);
    } catch (const std::exception& e) {
        Engine::Log::Exception(std::string("Analytics check continuation failed: ") + e.what());
    } catch (...) {
        Engine::Log::Exception("Analytics check continuation failed");
    }
}

namespace {

// The log opened to append, created when missing: only ever a plain file of its
// own, never followed through a link out of the data directory (nor a pipe or a
// device put in its place). -1 and why otherwise.
int OpenLog(const std::filesystem::path& path, std::string& why) {
    // Opened for reading too, because Append looks at the last byte. O_NONBLOCK keeps the open
    // from waiting on something that is not a plain file, and is taken off once the type is known.
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        why = errno == ELOOP ? "it is a link, which the game does not follow" : ErrorText(errno);
        return -1;
    }
    struct stat st {};
    // Asks about the open descriptor, not the path, so the file examined is the one that gets
    // written.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "it is not a plain file";
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace

DependencyStatus LocalAnalytics::ProbeFile() const {
    std::error_code ec;
    // The error code is not looked at: without the directory OpenLog fails as well and gives the
    // reason.
    std::filesystem::create_directories(directory_, ec);
    const std::filesystem::path path = FilePath();
    std::string why;
    const int fd = OpenLog(path, why);
    if (fd < 0) {
        Engine::Log::Error("Analytics log '" + path.string() + "' cannot be opened: " + why);
        return DependencyStatus::CheckFailed;
    }
    ::close(fd);
    return DependencyStatus::Available;
}

void LocalAnalytics::LogEvent(std::string_view name) {
    try {
        std::string time = EventTimeText(now_());
        const std::string line = LineOf(name, time);
        std::lock_guard lock(mutex_);
        logged_.push_back(LoggedEvent{std::string(name), std::move(time)});
        // The flag is never cleared, so a later failure stays silent even when appends succeeded
        // in between.
        if (std::optional<std::string> failure = Append(line); failure && !failureLogged_) {
            failureLogged_ = true;
            Engine::Log::Error(*failure + " (further failures are not logged)");
        }
    } catch (const std::exception& e) {
        // Exceptions, such as one from the clock, are logged each time; the one-time flag does not
        // cover them.
        Engine::Log::Error(std::string("Analytics event '") + std::string(name) + "' not logged: " + e.what());
    }
}

std::optional<std::string> LocalAnalytics::Append(std::string_view line) {
    const std::filesystem::path path = FilePath();
    const auto failure = [&](std::string_view what) {
        return "Cannot append analytics event to '" + path.string() + "': " + std::string(what);
    };
    std::string why;
    const int fd = OpenLog(path, why);
    if (fd < 0) return failure(why);
    // Closes the descriptor on every early return, which also releases the lock taken below.
    struct Closer {
        int fd;
        ~Closer() {
            if (fd >= 0) ::close(fd);
        }
    } closer{fd};

    // Writers of this file (another run of the game) take turns, so the end found
    // here is still the end when a failed line is cut back.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) return failure(ErrorText(errno));
    // Read under the lock; this is the length a failed append returns to.
    const off_t before = st.st_size;

    std::string bytes;
    // A line a crash left unfinished is ended first, so this one starts a line of its own.
    char last = '\n';
    // In a 100-byte file the byte at offset 99 is read; if it is not a newline, one goes in front
    // of the line. An empty file or a failed read adds nothing.
    if (before > 0 && ::pread(fd, &last, 1, before - 1) == 1 && last != '\n') bytes.push_back('\n');
    bytes.append(line);

    ssize_t written = 0;
    // Only an interrupted call that wrote nothing is repeated. A short write is not continued but
    // counts as a failure.
    do {
        written = options_.write ? options_.write(fd, bytes.data(), bytes.size())
                                 : ::write(fd, bytes.data(), bytes.size());
    } while (written < 0 && errno == EINTR);
    if (written == static_cast<ssize_t>(bytes.size())) {
        // Cleared first so that Closer does not close the number again, when another thread may
        // already have been given it.
        closer.fd = -1;
        if (::close(fd) != 0) return failure("closing: " + ErrorText(errno));
        return std::nullopt;
    }

    // The text is taken before ftruncate, which may overwrite errno. If 40 of 61 bytes reached a
    // 100-byte file, the cut takes it from 140 back to 100.
    std::string error = written < 0 ? ErrorText(errno)
                                    : "only " + std::to_string(written) + " of " + std::to_string(bytes.size()) +
                                          " bytes written";
    if (::ftruncate(fd, before) != 0) error += "; cutting back failed: " + ErrorText(errno);
    return failure(error);
}

// Builds a copy under the lock, so the caller can read it while other threads go on logging.
std::vector<std::string> LocalAnalytics::LoggedEvents() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    names.reserve(logged_.size());
    for (const LoggedEvent& e : logged_) names.push_back(e.name);
    return names;
}

std::vector<LoggedEvent> LocalAnalytics::EventLog() const {
    std::lock_guard lock(mutex_);
    return logged_;
}

} // namespace Verdalune::Analytics
