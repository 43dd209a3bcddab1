#pragma once
// Exact shortcuts for replaying many identical generator jobs after an absence.
// Each job adds the same income to a balance with one rounded double addition;
// these functions give the result of k such additions without doing them one
// by one, bit for bit, by stepping whole runs where the rounding is provably the same.

#include <cstdint>
#include <optional>
#include <vector>

namespace Verdalune::Core::ReplayMath {

// The balances of up to `limit` repeated `balance = balance + increment`,
// worked out once: a few dozen runs, inside each of which every addition adds
// exactly the same amount, so that the balance after any count and the first
// count that reaches a threshold are found without stepping again.
class Additions {
public:
    Additions(double balance, double increment, std::uint64_t limit);

    // The balance after k additions, k <= limit.
    double After(std::uint64_t k) const;
    // The fewest additions k in [0, limit] after which the balance is >= threshold
    // (the sequence only grows when increment > 0). Nothing when none reaches it.
    std::optional<std::uint64_t> FirstAtLeast(double threshold, std::uint64_t limit) const;
    // The fewest additions k in [0, limit] after which the balance is < threshold
    // (the sequence only shrinks when increment < 0). Nothing when none gets there.
    std::optional<std::uint64_t> FirstBelow(double threshold, std::uint64_t limit) const;

private:
    // The balance after `at` additions. Up to the next knot the balance is either
    // one rounded addition away (a step of 1) or, for a run, after at + j
    // additions exactly ±(units + j * delta) * grid: its binade's grid is fixed.
    struct Knot {
        std::uint64_t at = 0;
        double value = 0;
        std::uint64_t units = 0;
        std::uint64_t delta = 0; // two's complement: a shrinking run steps down
        double grid = 0;         // 0: no run from here
        bool negative = false;
    };
    double InRun(const Knot& k, std::uint64_t j) const;
    template <class Pred> std::optional<std::uint64_t> FirstWhere(Pred holds, std::uint64_t limit) const;

    std::vector<Knot> knots_; // the last is where the additions stop changing anything, or at the limit
    std::uint64_t limit_;
};

// The balance after `steps` repeated `balance = balance + increment`.
double RepeatAdd(double balance, double increment, std::uint64_t steps);

// The fewest additions k in [0, limit] after which the balance is >= threshold
// (the sequence only grows when increment > 0). Nothing when none reaches it.
std::optional<std::uint64_t> FirstAtLeast(double balance, double increment, double threshold,
                                          std::uint64_t limit);

// The fewest additions k in [0, limit] after which the balance is < threshold
// (the sequence only shrinks when increment < 0). Nothing when none gets there.
std::optional<std::uint64_t> FirstBelow(double balance, double increment, double threshold,
                                        std::uint64_t limit);

// Whole jobs of `jobLength` seconds in `idleTime` seconds, counted in double
// precision so that absences beyond 2^24 s (where a float countdown stalls or
// skips) are counted right. No jobs for a non-positive or NaN length.
std::uint64_t WholeJobs(float idleTime, float jobLength);

} // namespace Verdalune::Core::ReplayMath
