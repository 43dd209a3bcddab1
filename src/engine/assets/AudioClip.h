#pragma once
// A sound in memory: signed 16-bit PCM, interleaved channels.

#include <cstdint>
#include <string>
#include <vector>

namespace Verdalune::Engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<std::int16_t> samples;

    double DurationSeconds() const {
        return channels > 0 && sampleRate > 0 ? static_cast<double>(samples.size()) / channels / sampleRate : 0.0;
    }
};

} // namespace Verdalune::Engine
