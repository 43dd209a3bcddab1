#include "economy/ReplayMath.h"

#include <bit>
#include <cmath>
#include <limits>

namespace Verdalune::Core::ReplayMath {

namespace {

bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

constexpr std::uint64_t Two53 = 1ULL << 53;

// How many additions, starting at x, are certain to add exactly `step` each:
// while every exact sum stays inside x's binade its rounding grid u is fixed,
// and once two consecutive steps agree, ties-to-even keeps them agreeing.
// Returns the count and writes the balance after them; 0 means "step singly".
std::uint64_t Block(double x, double inc, double step, std::uint64_t maxSteps, double& out) {
    const double ax = std::fabs(x);
    if (ax == 0.0 || !std::isfinite(x) || !std::isfinite(inc)) return 0;
    int e = 0;
    std::frexp(ax, &e); // ax in [2^(e-1), 2^e)
    const int uExp = std::max(e - 53, -1074);
    const bool lowZone = (e - 53) < -1074; // subnormal grid all the way down to zero
    const std::uint64_t upper = lowZone ? (1ULL << (e + 1074)) : Two53;
    const std::uint64_t lower = lowZone ? 0 : Two53 / 2;

    const std::uint64_t b = static_cast<std::uint64_t>(std::ldexp(ax, -uExp));
    const double stepUnits = std::ldexp(std::fabs(step), -uExp);
    if (!(stepUnits >= 1.0) || stepUnits >= static_cast<double>(Two53)) return 0;
    const std::uint64_t m = static_cast<std::uint64_t>(stepUnits);
    if (static_cast<double>(m) != stepUnits) return 0; // not on this grid: left the binade
    // |inc| in grid units, rounded up (at least 1).
    const double incUnits = std::ldexp(std::fabs(inc), -uExp);
    if (incUnits >= static_cast<double>(Two53)) return 0;
    std::uint64_t c = static_cast<std::uint64_t>(std::ceil(incUnits));
    if (c == 0) c = 1;

    const bool growing = std::signbit(step) == std::signbit(x);
    if (std::signbit(inc) != std::signbit(step)) return 0;
    std::uint64_t jMax; // last start index j with a safe step
    if (growing) {
        // b + j*m + c + 1 < upper
        if (b + c + 1 >= upper) return 0;
        jMax = (upper - 1 - c - 1 - b) / m;
    } else {
        // b - j*m - c - 1 >= lower
        if (b < lower + c + 1) return 0;
        jMax = (b - c - 1 - lower) / m;
    }
    std::uint64_t k = jMax + 1;
    if (k < 2) return 0;
    // Confirm the second step equals the first (the tie case may differ once).
    const double x1 = x + step;
    if (!SameBits((x1 + inc) - x1, step)) return 0;
    if (k > maxSteps) k = maxSteps;
    const std::uint64_t bk = growing ? b + k * m : b - k * m;
    const double mag = std::ldexp(static_cast<double>(bk), uExp);
    out = std::signbit(x) ? -mag : mag;
    return k;
}

} // namespace

double RepeatAdd(double x, double inc, std::uint64_t steps) {
    while (steps > 0) {
        const double next = x + inc;
        if (SameBits(next, x)) return x; // nothing changes any more
        double jumped = 0.0;
        const std::uint64_t k = Block(x, inc, next - x, steps, jumped);
        if (k >= 2) {
            x = jumped;
            steps -= k;
        } else {
            x = next;
            --steps;
        }
    }
    return x;
}

namespace {
template <class Pred>
std::optional<std::uint64_t> FirstWhere(double x, double inc, std::uint64_t limit, Pred holds) {
    if (holds(x)) return 0;
    if (!holds(RepeatAdd(x, inc, limit))) return std::nullopt;
    std::uint64_t lo = 0, hi = limit; // holds(lo) false, holds(hi) true
    while (hi - lo > 1) {
        const std::uint64_t mid = lo + (hi - lo) / 2;
        if (holds(RepeatAdd(x, inc, mid)))
            hi = mid;
        else
            lo = mid;
    }
    return hi;
}
} // namespace

std::optional<std::uint64_t> FirstAtLeast(double x, double inc, double threshold, std::uint64_t limit) {
    return FirstWhere(x, inc, limit, [threshold](double v) { return v >= threshold; });
}

std::optional<std::uint64_t> FirstBelow(double x, double inc, double threshold, std::uint64_t limit) {
    return FirstWhere(x, inc, limit, [threshold](double v) { return v < threshold; });
}

std::uint64_t WholeJobs(float idleTime, float jobLength) {
    if (!(jobLength > 0.0f) || !(idleTime >= jobLength)) return 0;
    const double jobs = std::floor(static_cast<double>(idleTime) / static_cast<double>(jobLength));
    // A float absence over a positive float length stays far below this cap.
    constexpr double cap = 9.0e18;
    return jobs >= cap ? static_cast<std::uint64_t>(cap) : static_cast<std::uint64_t>(jobs);
}

} // namespace Verdalune::Core::ReplayMath
