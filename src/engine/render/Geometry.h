#pragma once
// Points and rectangles in canvas units (y grows downwards).

#include "engine/core/Vector2.h"

#include <algorithm>

namespace Verdalune::Engine {

// Render code names the engine's vector Vec2.
using Vec2 = Vector2;

struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr float Right() const { return x + w; }
    constexpr float Bottom() const { return y + h; }
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    constexpr bool Empty() const { return w <= 0 || h <= 0; }
    RectF Intersect(const RectF& o) const {
        const float l = std::max(x, o.x), t = std::max(y, o.y);
        const float r = std::min(Right(), o.Right()), b = std::min(Bottom(), o.Bottom());
        return {l, t, std::max(0.0f, r - l), std::max(0.0f, b - t)};
    }
    constexpr bool operator==(const RectF&) const = default;
};

} // namespace Verdalune::Engine
