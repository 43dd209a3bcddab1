#pragma once
// Uniform random integers from one seedable source, so draws can be replayed.

#include <cstdint>
#include <random>

namespace Verdalune::Engine {

class Random {
public:
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    static void InitState(std::uint64_t seed);

private:
    static std::mt19937_64& Engine();
};

} // namespace Verdalune::Engine
