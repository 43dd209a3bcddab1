#pragma once
// An RGBA colour in 0-1 float units, straight (not premultiplied). Unset, it is
// transparent black: say the alpha you mean.

namespace Verdalune::Engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr bool operator==(const Color&) const = default;
};

} // namespace Verdalune::Engine
