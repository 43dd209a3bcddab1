#pragma once
// A picture in memory: straight (non-premultiplied) RGBA, 8 bits a channel,
// rows top to bottom. The common currency between whatever makes pictures and
// the renderer, which uploads it to a texture once.

#include <cstdint>
#include <vector>

namespace Verdalune::Engine {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba&) const = default;
};

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels; // width * height

    Bitmap() = default;
    Bitmap(int w, int h, Rgba fill = {}) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}

    bool Empty() const { return width <= 0 || height <= 0; }
    Rgba& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Rgba& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

} // namespace Verdalune::Engine
