#pragma once
// A frame's draws as the off-screen renderer keeps them until the frame ends,
// and where two frames' draws differ. A draw paints each pixel it touches from
// that pixel alone, so a pixel touched by the same draws in the same order in
// both frames comes out the same: only the rest need painting again, onto the
// pixels of the frame before.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Verdalune::Engine {

// Whole output pixels, y down.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
    PixelRect Intersect(const PixelRect& o) const;
    PixelRect Union(const PixelRect& o) const;
    bool Overlaps(const PixelRect& o) const { return !Intersect(o).Empty(); }
    bool Contains(const PixelRect& o) const {
        return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h;
    }
    long long Area() const { return Empty() ? 0 : static_cast<long long>(w) * h; }
    bool operator==(const PixelRect&) const = default;
};

struct Draw {
    enum class Kind : std::uint8_t {
        Fill,   // dst in colour, with the blend mode
        Copy,   // src of the texture to dst of the same size, colour and alpha modulated
        Scaled, // src of the texture stretched to (fx, fy, fw, fh), mirrored by flip
    };
    Kind kind = Kind::Fill;
    std::uint8_t blend = 0;
    std::uint8_t flip = 0;
    bool clipped = false;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    const void* texture = nullptr;
    PixelRect src, dst;
    float fx = 0, fy = 0, fw = 0, fh = 0;
    PixelRect clip;
    PixelRect bounds; // every pixel it may touch (made by Bound)

    // Sets bounds from the destination and the clip, within the output.
    void Bound(const PixelRect& output);
    // Everything that decides its pixels.
    bool Same(const Draw& o) const;
    std::size_t Hash() const;
};

// Where the pixels of `now` may differ from those of `before`, as a few
// rectangles within the output: empty when nothing differs. A stretched copy is
// never cut by them (stretching a cut picture may pick other texels): each lies
// wholly inside one rectangle or outside all.
std::vector<PixelRect> ChangedAreas(const std::vector<Draw>& before, const std::vector<Draw>& now,
                                    const PixelRect& output);

} // namespace Verdalune::Engine
