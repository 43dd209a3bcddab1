#include "economy/ReplayMath.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace Verdalune::Core::ReplayMath;

namespace {
double Naive(double x, double inc, std::uint64_t n) {
    for (std::uint64_t i = 0; i < n; ++i) x = x + inc;
    return x;
}
::testing::AssertionResult Same(double a, double b) {
    if (std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hexfloat << a << " vs " << b;
}
} // namespace

TEST(ReplayMath, RepeatAddMatchesOneByOneAcrossRoundingRegimes) {
    const double big = std::ldexp(1.0, 53);
    struct Case {
        double start, inc;
        std::uint64_t steps;
    } cases[] = {
        {0, 1, 100000},                         // exact integers
        {0.1, 0.1, 100000},                      // inexact every step
        {big - 1000, 1, 5000},                   // crosses 2^53: steps of 1 become 2 (ties to even)
        {big - 1000, 0.5, 5000},                 // ties at 2^53: additions stall
        {big - 1001, 1.5, 5000},                 // tie case whose first step differs
        {big, 3, 5000},                          // odd step on a grid of 2
        {1e16, 0.9, 5000},                       // rounds up to the grid
        {1e300, 1e284, 300000},                  // far up the exponent range
        {std::numeric_limits<double>::max() / 2, 1e292, 200000}, // up to overflow
        {1e6, -0.3, 200000},                     // shrinking through binades
        {5e-324, 5e-324, 100000},                // subnormals
        {-1e5, 0.7, 300000},                     // negative start crossing zero
        {-0.0, 0.0, 3},                          // signed zero
        {1, std::numeric_limits<double>::infinity(), 4},
        {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 4},
        {std::nan(""), 1, 10},
    };
    for (const Case& c : cases) {
        for (std::uint64_t n : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{2}, c.steps / 3, c.steps})
            EXPECT_TRUE(Same(RepeatAdd(c.start, c.inc, n), Naive(c.start, c.inc, n)))
                << "start " << c.start << " inc " << c.inc << " steps " << n;
    }
}

TEST(ReplayMath, RepeatAddMatchesOneByOneOnRandomInputs) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mant(1.0, 2.0);
    std::uniform_int_distribution<int> exp(-40, 80), gap(-60, 5), steps(0, 20000);
    for (int i = 0; i < 3000; ++i) {
        const int e = exp(rng);
        const double start = std::ldexp(mant(rng), e) * (rng() % 5 == 0 ? -1 : 1);
        const double inc = std::ldexp(mant(rng), e + gap(rng)) * (rng() % 3 == 0 ? -1 : 1);
        const std::uint64_t n = static_cast<std::uint64_t>(steps(rng));
        ASSERT_TRUE(Same(RepeatAdd(start, inc, n), Naive(start, inc, n)))
            << std::hexfloat << "start " << start << " inc " << inc << " steps " << n;
    }
}

TEST(ReplayMath, RepeatAddIsFastForHugeCounts) {
    // A year of one-second jobs: must not loop per step (the result is checked exactly).
    EXPECT_TRUE(Same(RepeatAdd(0, 3, 31'536'000), 94'608'000.0));
    // Beyond the exact range the balance stops growing once the income is under half a grid step.
    const double stalled = RepeatAdd(1.0, 1.0, std::uint64_t{1} << 62);
    EXPECT_TRUE(Same(stalled, std::ldexp(1.0, 53)));
}

TEST(ReplayMath, FirstCrossingsFindTheEarliestStep) {
    EXPECT_EQ(FirstAtLeast(0, 1, 10, 100), std::optional<std::uint64_t>(10));
    EXPECT_EQ(FirstAtLeast(10, 1, 10, 100), std::optional<std::uint64_t>(0));
    EXPECT_EQ(FirstAtLeast(0, 1, 1000, 100), std::nullopt);
    EXPECT_EQ(FirstBelow(100, -50, 50, 10), std::optional<std::uint64_t>(2)); // 100, 50, 0
    EXPECT_EQ(FirstBelow(100, -1, -1, 50), std::nullopt);
    // Against a scan on an inexact sequence.
    double x = 0.1;
    std::uint64_t k = 0;
    while (x < 1000.05) x += 0.1, ++k;
    EXPECT_EQ(FirstAtLeast(0.1, 0.1, 1000.05, 1'000'000), std::optional<std::uint64_t>(k));
}

TEST(ReplayMath, WholeJobsCountsLongAbsencesRight) {
    EXPECT_EQ(WholeJobs(10.5f, 1.0f), 10u);
    EXPECT_EQ(WholeJobs(0.99f, 1.0f), 0u);
    EXPECT_EQ(WholeJobs(30.0f, 30.0f), 1u);
    // A year in one-second jobs: a float countdown would stall at 2^24.
    EXPECT_EQ(WholeJobs(31'536'000.0f, 1.0f), 31'536'000u);
    EXPECT_EQ(WholeJobs(3.0e7f, 1.25f), 24'000'000u);
    EXPECT_EQ(WholeJobs(100.0f, 0.0f), 0u);
    EXPECT_EQ(WholeJobs(100.0f, -1.0f), 0u);
    EXPECT_EQ(WholeJobs(std::nanf(""), 1.0f), 0u);
    EXPECT_GT(WholeJobs(std::numeric_limits<float>::infinity(), 1.0f), 1'000'000'000'000u);
}

namespace {
// The first k in [0, limit] of a listed sequence where the test holds.
template <class Pred> std::optional<std::uint64_t> Scan(const std::vector<double>& v, std::uint64_t limit, Pred holds) {
    for (std::uint64_t k = 0; k <= limit && k < v.size(); ++k)
        if (holds(v[k])) return k;
    return std::nullopt;
}
// The same by bisection over RepeatAdd from the start, for counts no list can hold.
template <class Pred>
std::optional<std::uint64_t> Bisect(double x, double inc, std::uint64_t limit, Pred holds) {
    if (holds(x)) return 0;
    if (!holds(RepeatAdd(x, inc, limit))) return std::nullopt;
    std::uint64_t lo = 0, hi = limit;
    while (hi - lo > 1) {
        const std::uint64_t mid = lo + (hi - lo) / 2;
        (holds(RepeatAdd(x, inc, mid)) ? hi : lo) = mid;
    }
    return hi;
}
} // namespace

// The worked-out runs against the additions done one by one: the balance after
// every count, and the first count reaching thresholds on, just beside and
// between the balances the sequence passes, over every kind of start.
TEST(ReplayMath, AdditionsMatchOneByOneOnRandomInputs) {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> mant(1.0, 2.0);
    std::uniform_int_distribution<int> exp(-40, 80), gap(-60, 5), steps(0, 6000), low(-1074, -1000);
    for (int i = 0; i < 1200; ++i) {
        const bool subnormal = i % 10 == 0;
        const int e = subnormal ? low(rng) : exp(rng);
        const double start = std::ldexp(mant(rng), e) * (rng() % 5 == 0 ? -1 : 1);
        const double inc = std::ldexp(mant(rng), subnormal ? e + gap(rng) % 3 : e + gap(rng)) * (rng() % 3 == 0 ? -1 : 1);
        const std::uint64_t n = static_cast<std::uint64_t>(steps(rng));
        std::vector<double> v{start};
        for (std::uint64_t k = 0; k < n; ++k) v.push_back(v.back() + inc);
        const Additions run(start, inc, n);
        for (std::uint64_t k = 0; k <= n; ++k)
            ASSERT_TRUE(Same(run.After(k), v[k])) << std::hexfloat << "start " << start << " inc " << inc << " after " << k;
        for (int t = 0; t < 12; ++t) {
            const double at = v[static_cast<std::size_t>(rng() % v.size())];
            const double other = v[static_cast<std::size_t>(rng() % v.size())];
            const double threshold = t % 4 == 0   ? at
                                     : t % 4 == 1 ? std::nextafter(at, INFINITY)
                                     : t % 4 == 2 ? std::nextafter(at, -INFINITY)
                                                  : (at + other) / 2;
            const std::uint64_t limit = t % 3 == 0 ? n : rng() % (n + 1);
            EXPECT_EQ(run.FirstAtLeast(threshold, limit), Scan(v, limit, [&](double x) { return x >= threshold; }))
                << std::hexfloat << "start " << start << " inc " << inc << " threshold " << threshold << " limit " << limit;
            EXPECT_EQ(run.FirstBelow(threshold, limit), Scan(v, limit, [&](double x) { return x < threshold; }))
                << std::hexfloat << "start " << start << " inc " << inc << " threshold " << threshold << " limit " << limit;
        }
    }
}

TEST(ReplayMath, AdditionsFindCrossingsOverHugeCounts) {
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> mant(1.0, 2.0), where(0.0, 1.0);
    std::uniform_int_distribution<int> exp(-30, 40);
    for (int i = 0; i < 200; ++i) {
        const double start = std::ldexp(mant(rng), exp(rng)) * (i % 4 == 0 ? -1 : 1);
        const double inc = std::ldexp(mant(rng), exp(rng)) * (i % 3 == 0 ? -1 : 1);
        const std::uint64_t n = std::uint64_t{1} << (20 + rng() % 30);
        const Additions run(start, inc, n);
        const double end = RepeatAdd(start, inc, n);
        for (int t = 0; t < 4; ++t) {
            const std::uint64_t k = static_cast<std::uint64_t>(where(rng) * static_cast<double>(n));
            ASSERT_TRUE(Same(run.After(k), RepeatAdd(start, inc, k))) << std::hexfloat << start << " " << inc << " " << k;
            const double threshold = start + (end - start) * where(rng);
            EXPECT_EQ(run.FirstAtLeast(threshold, n), Bisect(start, inc, n, [&](double x) { return x >= threshold; }));
            EXPECT_EQ(run.FirstBelow(threshold, n), Bisect(start, inc, n, [&](double x) { return x < threshold; }));
        }
    }
}
