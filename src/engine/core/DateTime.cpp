/*
 * Turns calendar dates into 100 ns ticks and back, and reads the system's clocks in the same unit.
 * Both directions meet in a day number counted from 0001-01-01, while the time of day is plain
 * arithmetic on the remaining ticks. Spans too large for the tick type saturate, and dates are
 * held in range by the DateTime constructor.
 */
#include "engine/core/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace Verdalune::Engine {

namespace {
// Days from 0001-01-01 (proleptic Gregorian) to the given civil date.
std::int64_t DaysFromCivil(int y, int m, int d) {
    static constexpr int cumulative[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    // Counts whole years before y, with their leap days: 1970-01-01 gives 718685 + 492 - 19 + 4 =
    // 719162.
    const std::int64_t yp = y - 1;
    std::int64_t days = yp * 365 + yp / 4 - yp / 100 + yp / 400 + cumulative[(m - 1) % 12] + (d - 1);
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The table is for a common year, so the leap day is added only once February is over.
    if (leap && m > 2) ++days;
    return days;
}

struct Civil {
    int year, month, day;
};
Civil CivilFromDays(std::int64_t days) {
    // Shift to the 0000-03-01 era algorithm (Howard Hinnant's civil_from_days).
    std::int64_t z = days + 306; // days since 0000-03-01
    // An era is 400 years, 146097 days; the adjustment makes the division round down for negative
    // z too.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March (0) to February (11), which puts the leap day at the year's end. Day
    // 306 of such a year gives 10, January.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February close a March-based year, so they belong to the next calendar year.
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    return {y, m, d};
}
} // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
    // NaN fails both comparisons and becomes a zero span; infinities saturate.
    if (!std::isfinite(seconds)) return TimeSpan(seconds > 0 ? INT64_MAX : (seconds < 0 ? INT64_MIN : 0));
    const double ticks = std::round(seconds * static_cast<double>(TicksPerSecond));
    // Checked before the cast, because converting a double outside the integer's range is
    // undefined.
    if (ticks >= 9.2e18) return TimeSpan(INT64_MAX);
    if (ticks <= -9.2e18) return TimeSpan(INT64_MIN);
    return TimeSpan(static_cast<std::int64_t>(ticks));
}

// Hours, minutes and seconds simply add up: hour 24 gives midnight of the next day.
DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) {
    const std::int64_t days = DaysFromCivil(year, month, day);
    return DateTime(days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
                        second * TimeSpan::TicksPerSecond,
                    kind);
}

int DateTime::Year() const { return CivilFromDays(ticks_ / TimeSpan::TicksPerDay).year; }
int DateTime::Month() const { return CivilFromDays(ticks_ / TimeSpan::TicksPerDay).month; }
int DateTime::Day() const { return CivilFromDays(ticks_ / TimeSpan::TicksPerDay).day; }

DateTime DateTime::AddSeconds(double seconds) const {
    const TimeSpan span = TimeSpan::FromSeconds(seconds);
    // Saturate instead of overflowing: the constructor clamps to the valid range.
    if (span.Ticks() > 0 && ticks_ > INT64_MAX - span.Ticks()) return DateTime(MaxTicks, kind_);
    if (span.Ticks() < 0 && ticks_ < INT64_MIN - span.Ticks()) return DateTime(0, kind_);
    return DateTime(ticks_ + span.Ticks(), kind_);
}

std::string DateTime::ToString() const {
    const Civil c = CivilFromDays(ticks_ / TimeSpan::TicksPerDay);
    char buf[80];  // room for any int the compiler can imagine
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, Hour(), Minute(),
                  Second());
    return buf;
}

DateTime Clock::RealNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::int64_t unixTicks = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
    const std::time_t secs = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&secs, &local);
    // The zone's offset at this very instant, daylight saving included; two hours east of UTC adds
    // 7200 seconds of ticks.
    const std::int64_t offset = static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond;
    return DateTime(DateTime::UnixEpochTicks + unixTicks + offset, DateTimeKind::Local);
}

std::int64_t Clock::RealElapsedTicks() {
    // The boot clock, not the monotonic one: that one stops while the system sleeps,
    // and a game left in the background overnight was away all night.
    timespec t{};
    // The monotonic clock is only a fallback for when the boot clock cannot be read.
    if (::clock_gettime(CLOCK_BOOTTIME, &t) != 0) ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * TimeSpan::TicksPerSecond + t.tv_nsec / 100;
}


} // namespace Verdalune::Engine
