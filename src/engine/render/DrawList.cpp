#include "engine/render/DrawList.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace Verdalune::Engine {

PixelRect PixelRect::Intersect(const PixelRect& o) const {
    const int l = std::max(x, o.x), t = std::max(y, o.y);
    const int r = std::min(x + w, o.x + o.w), b = std::min(y + h, o.y + o.h);
    return {l, t, std::max(0, r - l), std::max(0, b - t)};
}

PixelRect PixelRect::Union(const PixelRect& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    const int l = std::min(x, o.x), t = std::min(y, o.y);
    const int r = std::max(x + w, o.x + o.w), b = std::max(y + h, o.y + o.h);
    return {l, t, r - l, b - t};
}

namespace {

// A float coordinate as a pixel bound, far values held off the int range.
int Floor(float v) { return static_cast<int>(std::clamp(std::floor(v), -1.0e8f, 1.0e8f)); }
int Ceil(float v) { return static_cast<int>(std::clamp(std::ceil(v), -1.0e8f, 1.0e8f)); }

} // namespace

void Draw::Bound(const PixelRect& output) {
    PixelRect touched = dst;
    if (kind == Kind::Scaled) {
        // The renderer rounds the destination its own way: a pixel of margin all round.
        const int l = Floor(fx) - 1, t = Floor(fy) - 1;
        touched = {l, t, Ceil(fx + fw) + 1 - l, Ceil(fy + fh) + 1 - t};
    }
    if (clipped) touched = touched.Intersect(clip);
    bounds = touched.Intersect(output);
}

bool Draw::Same(const Draw& o) const {
    return kind == o.kind && blend == o.blend && flip == o.flip && clipped == o.clipped && r == o.r && g == o.g &&
           b == o.b && a == o.a && texture == o.texture && src == o.src && dst == o.dst &&
           std::bit_cast<std::uint32_t>(fx) == std::bit_cast<std::uint32_t>(o.fx) &&
           std::bit_cast<std::uint32_t>(fy) == std::bit_cast<std::uint32_t>(o.fy) &&
           std::bit_cast<std::uint32_t>(fw) == std::bit_cast<std::uint32_t>(o.fw) &&
           std::bit_cast<std::uint32_t>(fh) == std::bit_cast<std::uint32_t>(o.fh) && (!clipped || clip == o.clip);
}

std::size_t Draw::Hash() const {
    std::uint64_t h = 0x9E3779B97F4A7C15ULL;
    const auto mix = [&h](std::uint64_t v) {
        h = (h ^ v) * 0xFF51AFD7ED558CCDULL;
        h ^= h >> 31;
    };
    mix(static_cast<std::uint64_t>(kind) | (std::uint64_t{blend} << 8) | (std::uint64_t{flip} << 16) |
        (std::uint64_t{r} << 24) | (std::uint64_t{g} << 32) | (std::uint64_t{b} << 40) | (std::uint64_t{a} << 48));
    mix(reinterpret_cast<std::uintptr_t>(texture));
    mix((static_cast<std::uint64_t>(static_cast<std::uint32_t>(dst.x)) << 32) | static_cast<std::uint32_t>(dst.y));
    mix((static_cast<std::uint64_t>(static_cast<std::uint32_t>(dst.w)) << 32) | static_cast<std::uint32_t>(dst.h));
    mix((static_cast<std::uint64_t>(static_cast<std::uint32_t>(src.x)) << 32) | static_cast<std::uint32_t>(src.y));
    mix((static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(fx)) << 32) | std::bit_cast<std::uint32_t>(fy));
    if (clipped)
        mix((static_cast<std::uint64_t>(static_cast<std::uint32_t>(clip.x)) << 32) |
            static_cast<std::uint32_t>(clip.y));
    return static_cast<std::size_t>(h);
}

namespace {

// Rectangles this close are painted as one: fewer passes over the draws.
constexpr int Margin = 8;

bool Near(const PixelRect& a, const PixelRect& b) {
    const PixelRect grown{a.x - Margin, a.y - Margin, a.w + 2 * Margin, a.h + 2 * Margin};
    return grown.Overlaps(b);
}

// Joins every two rectangles that are near each other, until none are.
void Merge(std::vector<PixelRect>& areas) {
    for (bool merged = true; merged;) {
        merged = false;
        std::vector<PixelRect> out;
        out.reserve(areas.size());
        for (const PixelRect& r : areas) {
            PixelRect joined = r;
            for (auto it = out.begin(); it != out.end();) {
                if (Near(*it, joined)) {
                    joined = joined.Union(*it);
                    it = out.erase(it);
                    merged = true;
                } else {
                    ++it;
                }
            }
            out.push_back(joined);
        }
        areas = std::move(out);
    }
}

} // namespace

std::vector<PixelRect> ChangedAreas(const std::vector<Draw>& before, const std::vector<Draw>& now,
                                    const PixelRect& output) {
    // Draws of the two frames are paired in order, each with an equal one; a draw
    // left without a partner in either frame changes the pixels it touches.
    std::vector<std::pair<std::size_t, std::size_t>> index; // (hash, position in before)
    index.reserve(before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        index.emplace_back(before[i].Hash(), i);
    std::sort(index.begin(), index.end());
    std::vector<bool> paired(before.size(), false);
    std::vector<PixelRect> areas;
    const auto add = [&areas](const PixelRect& r) {
        if (!r.Empty()) areas.push_back(r);
    };
    std::size_t next = 0; // pairs keep the order: the next partner comes after the last
    for (const Draw& d : now) {
        const std::size_t h = d.Hash();
        bool found = false;
        for (auto it = std::lower_bound(index.begin(), index.end(), std::pair{h, next});
             it != index.end() && it->first == h; ++it) {
            if (before[it->second].Same(d)) {
                paired[it->second] = true;
                next = it->second + 1;
                found = true;
                break;
            }
        }
        if (!found) add(d.bounds);
    }
    for (std::size_t i = 0; i < before.size(); ++i)
        if (!paired[i]) add(before[i].bounds);
    if (areas.empty()) return areas;
    Merge(areas);

    // A stretched copy that reaches into a rectangle is painted whole within it.
    for (bool grown = true; grown;) {
        grown = false;
        for (const Draw& d : now) {
            if (d.kind != Draw::Kind::Scaled || d.bounds.Empty()) continue;
            for (PixelRect& r : areas)
                if (r.Overlaps(d.bounds) && !r.Contains(d.bounds)) {
                    r = r.Union(d.bounds);
                    grown = true;
                }
        }
        if (grown) Merge(areas);
    }

    long long area = 0;
    for (const PixelRect& r : areas)
        area += r.Area();
    if (area * 2 > output.Area()) return {output}; // most of it: all of it at once
    return areas;
}

} // namespace Verdalune::Engine
