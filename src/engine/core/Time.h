#pragma once
// The frame clock: what the running frame was given. Set by Scene::RunFrame only;
// separate from the device clock (Clock in DateTime.h).

#include <cstdint>

namespace Verdalune::Engine {

struct Time {
    static inline float deltaTime = 0.0f;    // seconds of the frame being run
    static inline double time = 0.0;         // sum of all frame times so far
    static inline std::int64_t frameCount = 0;
};

} // namespace Verdalune::Engine
