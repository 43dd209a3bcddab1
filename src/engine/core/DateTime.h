#pragma once
// Date and time as the saved files count it: 100 ns ticks since 0001-01-01,
// with a kind (unspecified, UTC, local). Differences are TimeSpans.

#include <cstdint>
#include <optional>
#include <string>

namespace Verdalune::Engine {

enum class DateTimeKind : int { Unspecified = 0, Utc = 1, Local = 2 };

class TimeSpan {
public:
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    static TimeSpan FromSeconds(double seconds);

    constexpr std::int64_t Ticks() const { return ticks_; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    constexpr double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    constexpr double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    constexpr double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    // Components, truncated toward zero like the runtime's.
    constexpr int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>((ticks_ / TicksPerHour) % 24); }
    constexpr int Minutes() const { return static_cast<int>((ticks_ / TicksPerMinute) % 60); }
    constexpr int Seconds() const { return static_cast<int>((ticks_ / TicksPerSecond) % 60); }

    constexpr auto operator<=>(const TimeSpan&) const = default;
    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }

private:
    std::int64_t ticks_ = 0;
};

class DateTime {
public:
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999LL; // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000LL;

    constexpr DateTime() = default;
    // Ticks outside [0, MaxTicks] are clamped: a date is never invalid.
    constexpr DateTime(std::int64_t ticks, DateTimeKind kind)
        : ticks_(ticks < 0 ? 0 : (ticks > MaxTicks ? MaxTicks : ticks)), kind_(kind) {}
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              DateTimeKind kind = DateTimeKind::Local);

    constexpr std::int64_t Ticks() const { return ticks_; }
    constexpr DateTimeKind Kind() const { return kind_; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerHour) % 24); }
    int Minute() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMinute) % 60); }
    int Second() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerSecond) % 60); }

    DateTime AddSeconds(double seconds) const;
    DateTime AddTicks(std::int64_t ticks) const { return DateTime(ticks_ + ticks, kind_); }

    // Comparisons and differences look at ticks only, as the runtime does.
    constexpr bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
    constexpr auto operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }
    constexpr TimeSpan operator-(const DateTime& o) const { return TimeSpan(ticks_ - o.ticks_); }

    // "yyyy-MM-dd HH:mm:ss", for logs and file names.
    std::string ToString() const;

private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

// The device clock: local date and time. Real by default; a pinned clock stands
// still until it is set or moved (tests, and headless runs that move it with
// their frames). The application owns one and hands it to whoever reads the time.
class Clock {
public:
    Clock() = default;
    explicit Clock(DateTime pinned) : pinned_(pinned) {}

    DateTime Now() const { return pinned_ ? *pinned_ : RealNow(); }
    bool IsPinned() const { return pinned_.has_value(); }
    // Each pins the clock (moving a real clock pins it where it was moved to).
    // Set is the device clock set to a date; Advance is time going by (forward),
    // or the device clock set back (a negative step).
    void Set(DateTime now) {
        if (!pinned_) pinnedElapsed_ = RealElapsedTicks();
        pinned_ = now;
    }
    void Advance(double seconds) { AdvanceTicks(TimeSpan::FromSeconds(seconds).Ticks()); }
    void AdvanceTicks(std::int64_t ticks) {
        if (!pinned_) pinnedElapsed_ = RealElapsedTicks();
        pinned_ = Now().AddTicks(ticks);
        if (ticks > 0) pinnedElapsed_ = ticks > INT64_MAX - pinnedElapsed_ ? INT64_MAX : pinnedElapsed_ + ticks;
    }
    void UseRealClock() { pinned_.reset(); }

    // Time gone by, in ticks from an arbitrary start, that only ever moves on,
    // whatever the device clock is set to: measures how long something took
    // within one run where the date could mislead (a clock set back). The real
    // one counts while the system sleeps too; a pinned one moves with the forward
    // steps only.
    std::int64_t ElapsedTicks() const { return pinned_ ? pinnedElapsed_ : RealElapsedTicks(); }

    static DateTime RealNow();
    static std::int64_t RealElapsedTicks();

private:
    std::optional<DateTime> pinned_;
    std::int64_t pinnedElapsed_ = 0;
};

} // namespace Verdalune::Engine
