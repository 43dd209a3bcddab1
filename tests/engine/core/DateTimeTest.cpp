/*
 * Checks that calendar dates survive conversion to ticks and back, that time differences split and
 * clamp as expected, that a pinned clock stands still until advanced, and that a random sequence
 * repeats from its seed. The tests share no fixture, but InitState sets generator state that later
 * Range calls draw from.
 */
#include "engine/core/DateTime.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>

using namespace Verdalune::Engine;

TEST(DateTime, CivilDatesRoundTripThroughTicks) {
    // 2000-01-01 is a well-known tick count.
    EXPECT_EQ(DateTime::FromParts(2000, 1, 1).Ticks(), 630822816000000000LL);
    EXPECT_EQ(DateTime::FromParts(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    // The dates cover both ends of the calendar, a leap day, and 1 March 1900, which follows 28
    // February because 1900 was no leap year.
    for (auto [y, m, d] : {std::tuple{1, 1, 1}, {2024, 2, 29}, {2026, 12, 31}, {9999, 12, 31}, {1900, 3, 1}}) {
        DateTime t = DateTime::FromParts(y, m, d, 13, 14, 15);
        EXPECT_EQ(t.Year(), y);
        EXPECT_EQ(t.Month(), m);
        EXPECT_EQ(t.Day(), d);
        EXPECT_EQ(t.Hour(), 13);
        EXPECT_EQ(t.Minute(), 14);
        EXPECT_EQ(t.Second(), 15);
    }
}

TEST(DateTime, DifferencesAndSaturation) {
    DateTime a = DateTime::FromParts(2026, 1, 1);
    DateTime b = a.AddSeconds(90061.5); // 1 day 1 h 1 min 1.5 s
    TimeSpan s = b - a;
    EXPECT_DOUBLE_EQ(s.TotalSeconds(), 90061.5);
    EXPECT_EQ(s.Days(), 1);
    EXPECT_EQ(s.Hours(), 1);
    EXPECT_EQ(s.Minutes(), 1);
    EXPECT_EQ(s.Seconds(), 1);
    EXPECT_EQ(a.AddSeconds(1e300).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(a.AddSeconds(-1e300).Ticks(), 0);
}

TEST(Clock, PinnedClockMovesOnlyWhenTold) {
    Clock clock(DateTime::FromParts(2026, 6, 1));
    EXPECT_TRUE(clock.IsPinned());
    EXPECT_EQ(clock.Now(), DateTime::FromParts(2026, 6, 1));
    clock.Advance(60);
    EXPECT_EQ(clock.Now(), DateTime::FromParts(2026, 6, 1, 0, 1, 0));
    // Integer division: 10,000,000 ticks over 60 is 166,666, and the remainder of 40 is dropped.
    clock.AdvanceTicks(TimeSpan::TicksPerSecond / 60);
    EXPECT_EQ((clock.Now() - DateTime::FromParts(2026, 6, 1, 0, 1, 0)).Ticks(), 166666);
    const Clock other(DateTime::FromParts(2030, 1, 1)); // clocks are independent of each other
    EXPECT_EQ(other.Now(), DateTime::FromParts(2030, 1, 1));
    clock.UseRealClock();
    EXPECT_FALSE(clock.IsPinned());
    EXPECT_GT(clock.Now().Year(), 2000);
    EXPECT_FALSE(Clock().IsPinned());
}

TEST(Random, RangeStaysInBoundsAndRepeatsWithTheSeed) {
    Random::InitState(42);
    std::vector<int> first;
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 17);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 17);
        first.push_back(v);
        seen.insert(v);
    }
    // With 2000 draws over 17 values, a missing one means a faulty range, not bad luck.
    EXPECT_EQ(seen.size(), 17u);
    Random::InitState(42);
    for (int v : first) EXPECT_EQ(Random::Range(0, 17), v);
    // An empty range yields its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(-3, -2), -3);
}
