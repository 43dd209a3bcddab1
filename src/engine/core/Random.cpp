/*
 * Draws integers and floats from one shared generator, seeded from random_device on first use and
 * reseeded through InitState.
 */
#include "engine/core/Random.h"

namespace Verdalune::Engine {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}

void Random::InitState(std::uint64_t seed) { Engine().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, since the span from INT_MIN to INT_MAX overflows an int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling keeps the draw uniform and the same on every standard library.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t x;
    // For a span of 10, the top six 64-bit values are redrawn, leaving a multiple of 10.
    do {
        x = Engine()();
    } while (x >= limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(x % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    // The top 53 bits divided by their largest value, so 1.0 can occur.
    const double unit = static_cast<double>(Engine()() >> 11) * (1.0 / 9007199254740991.0);
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * unit);
}

} // namespace Verdalune::Engine
