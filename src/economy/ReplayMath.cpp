#include "economy/ReplayMath.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace Verdalune::Core::ReplayMath {

namespace {

bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

constexpr std::uint64_t Two53 = 1ULL << 53;
constexpr std::uint64_t Fraction = (1ULL << 52) - 1;

// 2^e as a double, e in [-1074, 1023].
double Pow2(int e) {
    if (e >= -1022) return std::bit_cast<double>(static_cast<std::uint64_t>(e + 1023) << 52);
    return std::bit_cast<double>(1ULL << (e + 1074));
}

// |a| in units of 2^grid, for a finite a: the whole units (saturated far above
// 2^53 when there are more) and whether a part of a unit is left over. Read
// from the bits: |a| = significand * 2^exponent.
struct Units {
    std::uint64_t whole;
    bool rest;
};
Units InUnits(double a, int grid) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(a);
    const int field = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t significand = field == 0 ? bits & Fraction : (bits & Fraction) | (1ULL << 52);
    const int exponent = field == 0 ? -1074 : field - 1075;
    if (significand == 0) return {0, false};
    if (exponent >= grid) {
        const int shift = exponent - grid;
        if (std::bit_width(significand) + shift > 63) return {std::numeric_limits<std::uint64_t>::max(), false};
        return {significand << shift, false};
    }
    const int shift = grid - exponent;
    if (shift >= 64) return {0, true};
    return {significand >> shift, (significand & ((1ULL << shift) - 1)) != 0};
}

// A run of additions from x that each add exactly `step`: while every exact sum
// stays inside x's binade its rounding grid is fixed, and once two consecutive
// steps agree, ties-to-even keeps them agreeing. After j of them (j <= count)
// the balance is exactly ±(units + j * delta) * grid. A count of 0 means "step singly".
struct Run {
    std::uint64_t count = 0;
    std::uint64_t units = 0;
    std::uint64_t delta = 0; // two's complement when shrinking
    double grid = 0;
    bool negative = false;
};

double RunValue(std::uint64_t units, std::uint64_t delta, double grid, bool negative, std::uint64_t j) {
    const double mag = static_cast<double>(units + j * delta) * grid; // exact: an integer below 2^53 on the grid
    return negative ? -mag : mag;
}

Run Block(double x, double inc, double step) {
    if (x == 0.0 || !std::isfinite(x) || !std::isfinite(inc)) return {};
    // The binade of |x|, from its bits: a normal number has 53 significant bits on
    // the grid of its exponent; a subnormal one lies on the finest grid, down to zero.
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const int field = static_cast<int>((bits >> 52) & 0x7FF);
    const bool lowZone = field == 0;
    const int uExp = lowZone ? -1074 : field - 1075;
    const std::uint64_t b = lowZone ? bits & Fraction : (bits & Fraction) | (1ULL << 52);
    const std::uint64_t upper = lowZone ? 1ULL << std::bit_width(b) : Two53;
    const std::uint64_t lower = lowZone ? 0 : Two53 / 2;

    const Units stepUnits = InUnits(step, uExp);
    if (stepUnits.rest || stepUnits.whole == 0 || stepUnits.whole >= Two53) return {}; // not on this grid
    const std::uint64_t m = stepUnits.whole;
    // |inc| in grid units, rounded up (at least 1).
    const Units incUnits = InUnits(inc, uExp);
    if (incUnits.whole >= Two53) return {};
    std::uint64_t c = incUnits.whole + (incUnits.rest ? 1 : 0);
    if (c == 0) c = 1;

    const bool growing = std::signbit(step) == std::signbit(x);
    if (std::signbit(inc) != std::signbit(step)) return {};
    std::uint64_t jMax; // last start index j with a safe step
    if (growing) {
        // b + j*m + c + 1 < upper
        if (b + c + 1 >= upper) return {};
        jMax = (upper - 1 - c - 1 - b) / m;
    } else {
        // b - j*m - c - 1 >= lower
        if (b < lower + c + 1) return {};
        jMax = (b - c - 1 - lower) / m;
    }
    const std::uint64_t k = jMax + 1;
    if (k < 2) return {};
    // Confirm the second step equals the first (the tie case may differ once).
    const double x1 = x + step;
    if (!SameBits((x1 + inc) - x1, step)) return {};
    return {k, b, growing ? m : 0 - m, Pow2(uExp), std::signbit(x)};
}

} // namespace

double RepeatAdd(double x, double inc, std::uint64_t steps) {
    while (steps > 0) {
        const double next = x + inc;
        if (SameBits(next, x)) return x; // nothing changes any more
        const Run run = Block(x, inc, next - x);
        if (run.count >= 2) {
            const std::uint64_t k = std::min(run.count, steps);
            x = RunValue(run.units, run.delta, run.grid, run.negative, k);
            steps -= k;
        } else {
            x = next;
            --steps;
        }
    }
    return x;
}

Additions::Additions(double x, double inc, std::uint64_t limit) : limit_(limit) {
    knots_.push_back({0, x});
    std::uint64_t done = 0;
    while (done < limit) {
        const double next = x + inc;
        if (SameBits(next, x)) break; // nothing changes any more
        const Run run = Block(x, inc, next - x);
        if (run.count >= 2) {
            const std::uint64_t k = std::min(run.count, limit - done);
            Knot& from = knots_.back();
            from.units = run.units;
            from.delta = run.delta;
            from.grid = run.grid;
            from.negative = run.negative;
            x = InRun(from, k);
            done += k;
        } else {
            x = next;
            ++done;
        }
        knots_.push_back({done, x});
    }
}

double Additions::InRun(const Knot& k, std::uint64_t j) const {
    return RunValue(k.units, k.delta, k.grid, k.negative, j);
}

double Additions::After(std::uint64_t k) const {
    const auto next = std::upper_bound(knots_.begin(), knots_.end(), k,
                                       [](std::uint64_t at, const Knot& knot) { return at < knot.at; });
    const Knot& from = *(next - 1);
    if (from.at == k || next == knots_.end()) return from.value; // past the last: unchanged since
    return InRun(from, k - from.at);
}

// The sequence is monotone (rounding is), and so is the test along it: the
// first knot where it holds is found by bisection, and inside the run before
// it the crossing is solved from the exact arithmetic progression, then confirmed.
template <class Pred>
std::optional<std::uint64_t> Additions::FirstWhere(Pred holds, std::uint64_t limit) const {
    if (holds(knots_.front().value)) return 0;
    const auto first = std::partition_point(knots_.begin() + 1, knots_.end(),
                                            [&](const Knot& k) { return !holds(k.value); });
    if (first == knots_.end()) return std::nullopt; // past the last knot nothing changes
    const Knot& from = *(first - 1);
    std::uint64_t found = first->at;
    if (from.grid != 0.0) {
        // holds at j = n, not at j = 0; where the straight line crosses is a guess
        // that two evaluations confirm, and bisection finishes if not.
        std::uint64_t lo = 0, hi = first->at - from.at;
        const auto at = [&](std::uint64_t j) { return holds(InRun(from, j)); };
        const double step = InRun(from, 1) - from.value;
        const double guess = holds.Distance(from.value) / step;
        if (hi > 1 && guess >= 1.0 && guess < static_cast<double>(hi)) {
            const auto j = static_cast<std::uint64_t>(guess);
            if (at(j)) {
                hi = j;
                if (!at(j - 1)) lo = j - 1;
                else hi = j - 1;
            } else {
                lo = j;
                if (at(j + 1)) hi = j + 1;
                else lo = j + 1;
            }
        }
        while (hi - lo > 1) {
            const std::uint64_t mid = lo + (hi - lo) / 2;
            (at(mid) ? hi : lo) = mid;
        }
        found = from.at + hi;
    }
    if (found > limit) return std::nullopt;
    return found;
}

namespace {
// The two tests, each with how far a balance is from its threshold.
struct AtLeast {
    double threshold;
    bool operator()(double v) const { return v >= threshold; }
    double Distance(double v) const { return threshold - v; }
};
struct Below {
    double threshold;
    bool operator()(double v) const { return v < threshold; }
    double Distance(double v) const { return threshold - v; }
};
} // namespace

std::optional<std::uint64_t> Additions::FirstAtLeast(double threshold, std::uint64_t limit) const {
    return FirstWhere(AtLeast{threshold}, std::min(limit, limit_));
}

std::optional<std::uint64_t> Additions::FirstBelow(double threshold, std::uint64_t limit) const {
    return FirstWhere(Below{threshold}, std::min(limit, limit_));
}

std::optional<std::uint64_t> FirstAtLeast(double x, double inc, double threshold, std::uint64_t limit) {
    return Additions(x, inc, limit).FirstAtLeast(threshold, limit);
}

std::optional<std::uint64_t> FirstBelow(double x, double inc, double threshold, std::uint64_t limit) {
    return Additions(x, inc, limit).FirstBelow(threshold, limit);
}

std::uint64_t WholeJobs(float idleTime, float jobLength) {
    if (!(jobLength > 0.0f) || !(idleTime >= jobLength)) return 0;
    const double jobs = std::floor(static_cast<double>(idleTime) / static_cast<double>(jobLength));
    // A float absence over a positive float length stays far below this cap.
    constexpr double cap = 9.0e18;
    return jobs >= cap ? static_cast<std::uint64_t>(cap) : static_cast<std::uint64_t>(jobs);
}

} // namespace Verdalune::Core::ReplayMath
