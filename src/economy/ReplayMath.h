#pragma once
// Exact shortcuts for replaying many identical generator jobs after an absence.
// Each job adds the same income to a balance with one rounded double addition;
// these functions give the result of k such additions without doing them one
// by one, bit for bit, by stepping whole runs where the rounding is provably the same.

#include <cstdint>
#include <optional>

namespace Verdalune::Core::ReplayMath {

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
