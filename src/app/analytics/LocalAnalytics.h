#pragma once
// The analytics service of this game: events go, one JSON line each, to
// analytics.jsonl in the data directory it is given:
//   {"event": "Bought_water", "time": "2026-12-24T20:08:49.123"}
// (local date-time, milliseconds, no zone). Each line goes in with one append
// that is cut back when it fails, so a line is whole or absent and earlier lines
// are never touched; a failure is logged once and the game goes on.
//
// The dependency check runs on a thread of the service's own; its mode lets
// tests and tools pick the outcome.

#include "app/analytics/AnalyticsService.h"
#include "engine/core/DateTime.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace Verdalune::Analytics {

enum class CheckMode {
    Available,   // the check makes the directory and the file writable, then reports what it found
    Unavailable, // the service reports itself unavailable (status 1)
    Failing,     // the check itself fails (status 2)
    Throwing,    // the request throws
};

// Exact lower-case names only; anything else is nothing (the caller reports it).
std::optional<CheckMode> ParseCheckMode(std::string_view text);
std::string_view CheckModeName(CheckMode mode);
inline constexpr std::string_view CheckModeChoices = "available, unavailable, failing or throwing";

// An event's time as its line writes it: local date-time to the millisecond, no zone.
std::string EventTimeText(const Engine::DateTime& time);
// An event as one JSON line, newline included.
std::string EventLine(std::string_view name, const Engine::DateTime& time);

// An event as it was logged: its name and its time as its line has it.
struct LoggedEvent {
    std::string name;
    std::string time;
    bool operator==(const LoggedEvent&) const = default;
};

class LocalAnalytics final : public AnalyticsService {
public:
    static constexpr std::string_view FileName = "analytics.jsonl";

    // The device clock, read for each event's time.
    using NowFunction = std::function<Engine::DateTime()>;
    // Same contract as write(2).
    using WriteFunction = std::function<ssize_t(int fd, const void* bytes, std::size_t size)>;

    struct Options {
        CheckMode mode = CheckMode::Available;
        // How long the check takes before it answers (a slow service); destroying
        // the service cuts the wait short.
        std::chrono::milliseconds checkTime{0};
        // write(2) unless set: tests put a full disk behind it.
        WriteFunction write;
    };

    // `now` is required.
    LocalAnalytics(std::filesystem::path directory, NowFunction now, Options options);
    LocalAnalytics(std::filesystem::path directory, NowFunction now)
        : LocalAnalytics(std::move(directory), std::move(now), Options{}) {}
    // Stops checks still under way (their continuations then never run) and joins them.
    ~LocalAnalytics() override;
    LocalAnalytics(const LocalAnalytics&) = delete;
    LocalAnalytics& operator=(const LocalAnalytics&) = delete;

    void CheckDependencies(Continuation then) override;
    void LogEvent(std::string_view name) override;

    // Blocks until every check asked for so far has answered (its continuation has
    // run), however long the service takes: for tools and tests that need to know.
    void WaitForChecks();

    std::filesystem::path FilePath() const { return directory_ / FileName; }
    // Every event logged through this service, in order, whether or not it reached the file.
    std::vector<std::string> LoggedEvents() const;
    // The same with their times.
    std::vector<LoggedEvent> EventLog() const;

private:
    void RunCheck(std::stop_token stop, const Continuation& then);
    DependencyStatus ProbeFile() const;
    // The line whole at the end of the file, or nothing of it (and a message).
    std::optional<std::string> Append(std::string_view line);

    const std::filesystem::path directory_;
    const NowFunction now_;
    const Options options_;

    mutable std::mutex mutex_; // events, the failure flag, the check threads
    std::vector<LoggedEvent> logged_;
    bool failureLogged_ = false;

    std::mutex waitMutex_;
    std::condition_variable_any wake_;
    std::vector<std::jthread> checks_;
};

} // namespace Verdalune::Analytics
