/*
 * Paints in software in two stages: shapes are gathered as coverage in a Mask, then Fill blends a
 * colour through that coverage into the bitmap. Curved shapes supply signed distances that Sdf
 * turns into soft edges, while polygons are scan-converted. A mask records the box it has touched,
 * and Blur and Fill use it to skip the rest of the picture, so shapes come first, then blurring,
 * then filling. Seeded hashes feed the noise, so equal seeds give equal results. Recolor,
 * Grayscale and Darken change a finished bitmap in place.
 */
#include "art/PaintSurface.h"

#include "engine/render/GlyphRaster.h"

#include <algorithm>
#include <cmath>

namespace Verdalune::Art {

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
std::uint8_t To8(float v) { return ToByte(v); }

// Mixes seed and position into 32 bits. The arithmetic is unsigned, so overflow wraps, and
// negative coordinates convert to large values that hash like the rest.
std::uint32_t Hash2(std::uint32_t seed, int x, int y) {
    std::uint32_t h = seed * 0x9E3779B1u ^ static_cast<std::uint32_t>(x) * 0x85EBCA77u ^
                      static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// t reports where the nearest point lies, 0 at a and 1 at b. Clamping makes points beyond an end
// measure to that end, which rounds a capsule's caps. When a and b coincide, t is 0 and the
// division is avoided.
float SegmentDistance(Pt p, Pt a, Pt b, float& t) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0f, 1.0f) : 0.0f;
    const float qx = a.x + dx * t - p.x, qy = a.y + dy * t - p.y;
    return std::sqrt(qx * qx + qy * qy);
}

// Hue is a fraction of a turn. Greys leave early, since d would be a zero divisor. Orange (1, 0.5,
// 0) gives l 0.5, s 1 and h 0.5 / 6, about 0.083.
void RgbToHsl(float r, float g, float b, float& h, float& s, float& l) {
    const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
    l = (mx + mn) / 2;
    if (mx - mn < 1e-6f) {
        h = s = 0;
        return;
    }
    const float d = mx - mn;
    s = l > 0.5f ? d / (2 - mx - mn) : d / (mx + mn);
    // Between magenta and red, g is below b, and adding 6 keeps the hue from going negative.
    if (mx == r)
        h = (g - b) / d + (g < b ? 6 : 0);
    else if (mx == g)
        h = (b - r) / d + 2;
    else
        h = (r - g) / d + 4;
    h /= 6;
}

// HslToRgb shifts the hue by a third of a turn either way, so a single wrap step is enough to
// bring t back into 0..1.
float HueToRgb(float p, float q, float t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0f / 6) return p + (q - p) * 6 * t;
    if (t < 0.5f) return q;
    if (t < 2.0f / 3) return p + (q - p) * (2.0f / 3 - t) * 6;
    return p;
}

void HslToRgb(float h, float s, float l, float& r, float& g, float& b) {
    if (s < 1e-6f) {
        r = g = b = l;
        return;
    }
    // q and p are the highest and lowest channel, evenly placed around the lightness: l 0.5 with s
    // 0.6 gives q 0.8 and p 0.2.
    const float q = l < 0.5f ? l * (1 + s) : l + s - l * s;
    const float p = 2 * l - q;
    r = HueToRgb(p, q, h + 1.0f / 3);
    g = HueToRgb(p, q, h);
    b = HueToRgb(p, q, h - 1.0f / 3);
}

} // namespace

// Only the copy in z is scrambled; the state just moves by a fixed step. A draw depends on the
// seed and the number of draws before it, so adding one in the middle of a picture shifts those
// that follow.
std::uint64_t Rng::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// Keeps the top 24 bits, as many as a float holds exactly, so the largest draw is 16777215 /
// 16777216 and doesn't round up to 1.
float Rng::Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }
float Rng::Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
int Rng::Int(int lo, int hiExclusive) {
    // An empty or reversed range gives lo without using up a draw.
    if (hiExclusive <= lo) return lo;
    return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hiExclusive - lo));
}

// Folds in one byte at a time, xor and then a wrapping multiply, so order matters. The unsigned
// char cast keeps bytes above 127 from sign-extending where char is signed, which would change the
// hash.
std::uint64_t HashName(std::string_view text) {
    std::uint64_t h = 1469598103934665603ull;
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// Blends hashed values from the four surrounding whole-number corners. floor also rounds down for
// negative positions, so tx and ty stay fractions and the pattern runs on across zero.
float ValueNoise(std::uint32_t seed, float x, float y) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = x - fx, ty = y - fy;
    // This curve is flat at both ends, which hides creases along cell borders. A tx of 0.25
    // becomes 0.0625 * 2.5, about 0.156.
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const auto v = [&](int a, int b) { return (Hash2(seed, a, b) & 0xFFFFFF) / static_cast<float>(0xFFFFFF); };
    const float a = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * sx;
    const float b = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * sx;
    return a + (b - a) * sy;
}

// Each octave has half the weight and about twice the frequency of the one before. Dividing by the
// summed weights brings the result back to 0..1: three octaves give a norm of 0.5 + 0.25 + 0.125 =
// 0.875. Without octaves the result is 0.
float Fbm(std::uint32_t seed, float x, float y, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * ValueNoise(seed + static_cast<std::uint32_t>(i) * 7919u, x, y);
        norm += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    return norm > 0 ? sum / norm : 0;
}

// Runs Fbm only at every step-th pixel so that At can interpolate cheaply. The two extra samples
// per axis give the last cell a far neighbour: width 100 at step 8 makes 14 samples, the last at
// pixel 104. v_ is sized from gw_ and gh_, so they must be declared before it.
NoiseField::NoiseField(std::uint32_t seed, int width, int height, float fx, float fy, int octaves, int step)
    : step_(std::max(1, step)), gw_(std::max(0, width) / std::max(1, step) + 2), gh_(std::max(0, height) / std::max(1, step) + 2),
      v_(static_cast<std::size_t>(gw_) * gh_) {
    for (int gy = 0; gy < gh_; ++gy)
        for (int gx = 0; gx < gw_; ++gx)
            v_[static_cast<std::size_t>(gy) * gw_ + gx] = Fbm(seed, gx * step_ * fx, gy * step_ * fy, octaves);
}

// Bilinear lookup: at step 8, x 20 falls in cell 2 with tx 0.5. Stopping at gw_ - 2 and gh_ - 2
// keeps the right and lower samples inside the array, and positions past the grid hold its edge
// value.
float NoiseField::At(int x, int y) const {
    x = std::max(0, x);
    y = std::max(0, y);
    const int gx = std::min(x / step_, gw_ - 2), gy = std::min(y / step_, gh_ - 2);
    const float tx = std::min(1.0f, static_cast<float>(x - gx * step_) / step_);
    const float ty = std::min(1.0f, static_cast<float>(y - gy * step_) / step_);
    const float* r0 = &v_[static_cast<std::size_t>(gy) * gw_ + gx];
    const float* r1 = r0 + gw_;
    const float a = r0[0] + (r0[1] - r0[0]) * tx, b = r1[0] + (r1[1] - r1[0]) * tx;
    return a + (b - a) * ty;
}

// Grain without smoothing between neighbours; dividing 16 bits by 65536 keeps it below 1.
float PixelNoise(std::uint32_t seed, int x, int y) { return (Hash2(seed, x, y) & 0xFFFF) / 65536.0f; }

// ---- Mask ----

Mask::Mask(int width, int height) : w_(std::max(0, width)), h_(std::max(0, height)), v_(static_cast<std::size_t>(w_) * h_, 0.0f) {}

// Positions outside the picture are dropped, so a caller may stamp a shape that hangs over the
// edge.
void Mask::Put(int x, int y, float c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || c <= 0) return;
    float& v = v_[static_cast<std::size_t>(y) * w_ + x];
    v = std::max(v, std::min(c, 1.0f));
    Touch(x, y, x, y);
}

// x1 below x0 marks an untouched mask, whose first box is taken as it is; later boxes can only
// widen it.
void Mask::Touch(int ax, int ay, int bx, int by) {
    if (x1 < x0) {
        x0 = ax, y0 = ay, x1 = bx, y1 = by;
        return;
    }
    x0 = std::min(x0, ax);
    y0 = std::min(y0, ay);
    x1 = std::max(x1, bx);
    y1 = std::max(y1, by);
}

// distance is sampled at pixel centres and is negative inside the shape. Coverage runs from 1 at
// -0.5 through 0.5 on the edge to 0 at 0.5, a ramp one pixel wide. The box passed in must enclose
// the shape, or the shape is cut off.
template <class F> void Mask::Sdf(float bx0, float by0, float bx1, float by1, F&& distance) {
    const int ax = std::max(0, static_cast<int>(std::floor(bx0)) - 1);
    const int ay = std::max(0, static_cast<int>(std::floor(by0)) - 1);
    const int bx = std::min(w_ - 1, static_cast<int>(std::ceil(bx1)) + 1);
    const int by = std::min(h_ - 1, static_cast<int>(std::ceil(by1)) + 1);
    for (int y = ay; y <= by; ++y)
        for (int x = ax; x <= bx; ++x) {
            const float d = distance(x + 0.5f, y + 0.5f);
            const float c = Clamp01(0.5f - d);
            if (c > 0) {
                float& v = v_[static_cast<std::size_t>(y) * w_ + x];
                v = std::max(v, c);
            }
        }
    if (ax <= bx && ay <= by) Touch(ax, ay, bx, by);
}

void Mask::Circle(float cx, float cy, float r) {
    Sdf(cx - r, cy - r, cx + r, cy + r, [&](float x, float y) { return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r; });
}

void Mask::Ellipse(float cx, float cy, float rx, float ry, float angle) {
    if (rx <= 0 || ry <= 0) return;
    // The larger radius bounds both axes, so the box holds the ellipse at any angle.
    const float c = std::cos(angle), s = std::sin(angle), m = std::max(rx, ry);
    const float mn = std::min(rx, ry);
    Sdf(cx - m, cy - m, cx + m, cy + m, [&](float x, float y) {
        const float dx = x - cx, dy = y - cy;
        // Turns the point into the ellipse's own axes, scaled so the outline lies at k = 1. With
        // both radii 10, a point 12 from the centre has k 1.2 and g 0.12, giving 0.2 * 1.2 / 0.12
        // = 2.
        const float u = (dx * c + dy * s) / rx, v = (-dx * s + dy * c) / ry;
        const float k = std::sqrt(u * u + v * v);
        // Distance scaled by the gradient length: close enough for a one-pixel edge.
        const float gx = u / rx, gy = v / ry;
        const float g = std::sqrt(gx * gx + gy * gy);
        // At the centre the gradient vanishes, so the smaller radius serves as the depth there.
        return g > 1e-6f ? (k - 1) * k / g : -mn;
    });
}

void Mask::RoundRect(float x, float y, float w, float h, float radius) {
    // Limits the radius to half the shorter side: 100 by 40 with radius 30 becomes radius 20, hx
    // 30 and hy 0, a pill.
    radius = std::clamp(radius, 0.0f, std::min(w, h) / 2);
    const float cx = x + w / 2, cy = y + h / 2, hx = w / 2 - radius, hy = h / 2 - radius;
    Sdf(x, y, x + w, y + h, [&](float px, float py) {
        const float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
        const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        // The first term measures from outside the inner box; inside it that term is zero and the
        // negative second one takes over.
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
    });
}

void Mask::Capsule(Pt a, Pt b, float w0, float w1) {
    const float m = std::max(w0, w1) / 2;
    Sdf(std::min(a.x, b.x) - m, std::min(a.y, b.y) - m, std::max(a.x, b.x) + m, std::max(a.y, b.y) + m,
        [&](float x, float y) {
            float t = 0;
            const float d = SegmentDistance({x, y}, a, b, t);
            return d - (w0 + (w1 - w0) * t) / 2;
        });
}

// Spreads the taper over length, not over the number of points. Segments of 30 and 10 with widths
// 8 to 4 meet 0.75 of the way along, where both capsules are 5 wide and their round ends fill the
// bend.
void Mask::Polyline(const std::vector<Pt>& pts, float w0, float w1) {
    if (pts.size() < 2) return;
    float total = 0;
    for (std::size_t i = 1; i < pts.size(); ++i) total += Dist(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
    float run = 0;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const float len = Dist(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
        const float ta = total > 0 ? run / total : 0, tb = total > 0 ? (run + len) / total : 1;
        Capsule(pts[i - 1], pts[i], w0 + (w1 - w0) * ta, w0 + (w1 - w0) * tb);
        run += len;
    }
}

// Measures spans exactly along x and takes kSub sample lines per row down y. Crossings are filled
// in pairs, so an outline that overlaps itself can leave holes.
void Mask::Polygon(const std::vector<Pt>& pts) {
    if (pts.size() < 3 || w_ == 0 || h_ == 0) return;
    float miny = pts[0].y, maxy = pts[0].y, minx = pts[0].x, maxx = pts[0].x;
    for (const Pt& p : pts) {
        miny = std::min(miny, p.y);
        maxy = std::max(maxy, p.y);
        minx = std::min(minx, p.x);
        maxx = std::max(maxx, p.x);
    }
    const int ry0 = std::max(0, static_cast<int>(std::floor(miny)));
    const int ry1 = std::min(h_ - 1, static_cast<int>(std::ceil(maxy)));
    constexpr int kSub = 5;
    std::vector<float> row(static_cast<std::size_t>(w_));
    std::vector<float> xs;
    for (int y = ry0; y <= ry1; ++y) {
        std::fill(row.begin(), row.end(), 0.0f);
        for (int s = 0; s < kSub; ++s) {
            const float sy = y + (s + 0.5f) / kSub;
            xs.clear();
            for (std::size_t i = 0; i < pts.size(); ++i) {
                const Pt& a = pts[i];
                const Pt& b = pts[(i + 1) % pts.size()];
                // The half-open test counts a vertex once where the outline passes through it, so
                // crossings pair up. It also rejects horizontal edges, which keeps b.y - a.y from
                // being zero.
                if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
                    xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
            }
            std::sort(xs.begin(), xs.end());
            for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
                const float xa = std::clamp(xs[i], 0.0f, static_cast<float>(w_));
                const float xb = std::clamp(xs[i + 1], 0.0f, static_cast<float>(w_));
                if (xb <= xa) continue;
                const int ia = static_cast<int>(xa), ib = static_cast<int>(xb);
                const float wsub = 1.0f / kSub;
                if (ia == ib) {
                    if (ia < w_) row[ia] += (xb - xa) * wsub;
                    continue;
                }
                // A span from 2.25 to 4.5 adds 0.75 * 0.2 to pixel 2, 0.2 to pixel 3 and 0.5 * 0.2
                // to pixel 4. After clamping, xb may equal w_, hence the check before the last
                // write.
                row[ia] += (ia + 1 - xa) * wsub;
                for (int k = ia + 1; k < ib && k < w_; ++k) row[k] += wsub;
                if (ib < w_) row[ib] += (xb - ib) * wsub;
            }
        }
        // Sample lines of one polygon must add up, while separate shapes merge by maximum, so the
        // row is summed first and merged here.
        for (int x = 0; x < w_; ++x)
            if (row[x] > 0) {
                float& v = v_[static_cast<std::size_t>(y) * w_ + x];
                v = std::max(v, std::min(row[x], 1.0f));
            }
    }
    Touch(std::max(0, static_cast<int>(minx)), ry0, std::min(w_ - 1, static_cast<int>(std::ceil(maxx))), ry1);
}

// The band is centred on r, reaching width / 2 to either side.
void Mask::Ring(float cx, float cy, float r, float width) {
    Sdf(cx - r - width, cy - r - width, cx + r + width, cy + r + width,
        [&](float x, float y) { return std::fabs(std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r) - width / 2; });
}

// Half coverage in other leaves half of what was there, so cut edges stay soft. A mask of another
// size changes nothing.
void Mask::Subtract(const Mask& other) {
    if (other.w_ != w_ || other.h_ != h_) return;
    for (std::size_t i = 0; i < v_.size(); ++i) v_[i] *= 1.0f - other.v_[i];
}

void Mask::Blur(int radius) {
    if (radius <= 0 || w_ == 0 || h_ == 0 || x1 < x0) return;
    // Only the touched area, grown by the radius, can change.
    const int ax = std::max(0, x0 - radius * 2), bx = std::min(w_ - 1, x1 + radius * 2);
    const int ay = std::max(0, y0 - radius * 2), by = std::min(h_ - 1, y1 + radius * 2);
    std::vector<float> tmp(v_.size());
    const float n = 2.0f * radius + 1;
    // Two box blurs in a row give a smoother falloff than one. Each spreads coverage by radius,
    // which is why the box above grows by twice that.
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = ay; y <= by; ++y) {
            const float* row = &v_[static_cast<std::size_t>(y) * w_];
            float sum = 0;
            // A running sum keeps the cost per pixel independent of the radius. Pixels beyond the
            // picture count as zero while n stays the full window, so coverage fades at the
            // border.
            for (int k = -radius; k <= radius; ++k) sum += (ax + k >= 0 && ax + k < w_) ? row[ax + k] : 0.0f;
            for (int x = ax; x <= bx; ++x) {
                tmp[static_cast<std::size_t>(y) * w_ + x] = sum / n;
                const int add = x + radius + 1, drop = x - radius;
                if (add < w_) sum += row[add];
                if (drop >= 0) sum -= row[drop];
            }
        }
        // tmp began as zeros, so rows outside ay..by correctly read as empty here.
        for (int x = ax; x <= bx; ++x) {
            float sum = 0;
            for (int k = -radius; k <= radius; ++k) sum += (ay + k >= 0 && ay + k < h_) ? tmp[static_cast<std::size_t>(ay + k) * w_ + x] : 0.0f;
            for (int y = ay; y <= by; ++y) {
                v_[static_cast<std::size_t>(y) * w_ + x] = sum / n;
                const int add = y + radius + 1, drop = y - radius;
                if (add < h_) sum += tmp[static_cast<std::size_t>(add) * w_ + x];
                if (drop >= 0) sum -= tmp[static_cast<std::size_t>(drop) * w_ + x];
            }
        }
    }
    // Without the larger box, Fill would cut off the blurred fringe.
    x0 = ax, y0 = ay, x1 = bx, y1 = by;
}

// ---- PaintSurface ----

PaintSurface::PaintSurface(int width, int height, Color fill) : bmp_(width, height, ToRgba(fill)) {}

// A mask of another size is ignored. An untouched mask costs nothing, since its x1 and y1 of -1
// end the loops at once.
void PaintSurface::Fill(const Mask& m, Color c) {
    if (m.Width() != bmp_.width || m.Height() != bmp_.height) return;
    for (int y = std::max(0, m.y0); y <= m.y1 && y < bmp_.height; ++y)
        for (int x = std::max(0, m.x0); x <= m.x1 && x < bmp_.width; ++x) {
            const float cov = m.At(x, y);
            if (cov > 0) Blend(x, y, c, cov);
        }
}

// paint runs only where there is coverage, which matters when the colour is costly to work out.
void PaintSurface::Fill(const Mask& m, const std::function<Color(int, int)>& paint) {
    if (m.Width() != bmp_.width || m.Height() != bmp_.height) return;
    for (int y = std::max(0, m.y0); y <= m.y1 && y < bmp_.height; ++y)
        for (int x = std::max(0, m.x0); x <= m.x1 && x < bmp_.width; ++x) {
            const float cov = m.At(x, y);
            if (cov > 0) Blend(x, y, paint(x, y), cov);
        }
}

void PaintSurface::FillAll(const std::function<Color(int, int)>& paint) {
    for (int y = 0; y < bmp_.height; ++y)
        for (int x = 0; x < bmp_.width; ++x) Blend(x, y, paint(x, y), 1.0f);
}

void PaintSurface::VerticalGradient(Color top, Color bottom) {
    // Counting steps between rows puts top exactly on the first row and bottom on the last; the
    // minimum of 1 avoids dividing by zero in a one-row picture.
    const float h = std::max(1, bmp_.height - 1);
    for (int y = 0; y < bmp_.height; ++y) {
        const Color c = Mix(top, bottom, y / h);
        for (int x = 0; x < bmp_.width; ++x) Blend(x, y, c, 1.0f);
    }
}

void PaintSurface::Glow(float cx, float cy, float r, Color c) {
    if (r <= 0) return;
    const int ax = std::max(0, static_cast<int>(cx - r)), bx = std::min(bmp_.width - 1, static_cast<int>(cx + r));
    const int ay = std::max(0, static_cast<int>(cy - r)), by = std::min(bmp_.height - 1, static_cast<int>(cy + r));
    for (int y = ay; y <= by; ++y)
        for (int x = ax; x <= bx; ++x) {
            const float d = std::sqrt((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy)) / r;
            if (d >= 1) continue;
            // Squaring makes the light drop quickly and end gently: halfway out it is 0.25.
            const float f = (1 - d) * (1 - d);
            Blend(x, y, c, f);
        }
}

// This and the shortcuts below allocate a picture-sized mask per call. For many parts in one
// translucent colour, a shared mask is cheaper and avoids blending twice where they overlap.
void PaintSurface::Circle(float cx, float cy, float r, Color c) {
    Mask m = NewMask();
    m.Circle(cx, cy, r);
    Fill(m, c);
}
void PaintSurface::Ellipse(float cx, float cy, float rx, float ry, Color c, float angle) {
    Mask m = NewMask();
    m.Ellipse(cx, cy, rx, ry, angle);
    Fill(m, c);
}
void PaintSurface::RoundRect(float x, float y, float w, float h, float radius, Color c) {
    Mask m = NewMask();
    m.RoundRect(x, y, w, h, radius);
    Fill(m, c);
}
void PaintSurface::Line(Pt a, Pt b, float width, Color c) {
    Mask m = NewMask();
    m.Capsule(a, b, width, width);
    Fill(m, c);
}
void PaintSurface::Polyline(const std::vector<Pt>& pts, float w0, float w1, Color c) {
    Mask m = NewMask();
    m.Polyline(pts, w0, w1);
    Fill(m, c);
}
void PaintSurface::Polygon(const std::vector<Pt>& pts, Color c) {
    Mask m = NewMask();
    m.Polygon(pts);
    Fill(m, c);
}

// Size and position round to whole pixels, so a side below half a pixel draws nothing. A source
// already at the right size skips the resize.
void PaintSurface::Draw(const Bitmap& src, float x, float y, float w, float h, float alpha) {
    const int iw = static_cast<int>(std::lround(w)), ih = static_cast<int>(std::lround(h));
    if (src.Empty() || iw <= 0 || ih <= 0) return;
    const Bitmap scaled = (iw == src.width && ih == src.height) ? src : Engine::ResizeBitmap(src, iw, ih);
    const int ox = static_cast<int>(std::lround(x)), oy = static_cast<int>(std::lround(y));
    for (int yy = 0; yy < ih; ++yy)
        for (int xx = 0; xx < iw; ++xx) {
            const Rgba& p = scaled.At(xx, yy);
            if (p.a) Blend(ox + xx, oy + yy, FromRgba(p), alpha);
        }
}

// Uses the alpha of src as coverage and ignores its colours. Call it before Draw, or the shadow
// lands on top of the picture.
void PaintSurface::Shadow(const Bitmap& src, float x, float y, float w, float h, float dx, float dy, int blur,
                          Color c) {
    const int iw = static_cast<int>(std::lround(w)), ih = static_cast<int>(std::lround(h));
    if (src.Empty() || iw <= 0 || ih <= 0) return;
    const Bitmap scaled = (iw == src.width && ih == src.height) ? src : Engine::ResizeBitmap(src, iw, ih);
    Mask m = NewMask();
    const int ox = static_cast<int>(std::lround(x + dx)), oy = static_cast<int>(std::lround(y + dy));
    for (int yy = 0; yy < ih; ++yy)
        for (int xx = 0; xx < iw; ++xx) m.Put(ox + xx, oy + yy, scaled.At(xx, yy).a / 255.0f);
    m.Blur(blur);
    Fill(m, c);
}

// Takes the target's hue outright and moves saturation 60% of the way, so 0.2 heading for 1
// becomes 0.68. strength then mixes the result with the old colour; alpha is kept.
void Recolor(Bitmap& b, Color target, float strength) {
    float th = 0, ts = 0, tl = 0;
    RgbToHsl(target.r, target.g, target.b, th, ts, tl);
    for (Rgba& p : b.pixels) {
        if (!p.a) continue;
        float h = 0, s = 0, l = 0;
        RgbToHsl(p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, h, s, l);
        float r = 0, g = 0, bl = 0;
        // Lightness moves a little towards the target so dark emoji can turn pale and back.
        const float nl = l + (tl - 0.5f) * 0.5f * strength;
        HslToRgb(th, s + (ts - s) * 0.6f, Clamp01(nl), r, g, bl);
        p.r = To8(p.r / 255.0f + (r - p.r / 255.0f) * strength);
        p.g = To8(p.g / 255.0f + (g - p.g / 255.0f) * strength);
        p.b = To8(p.b / 255.0f + (bl - p.b / 255.0f) * strength);
    }
}

// amount runs from 0, unchanged, to 1, fully grey. The weights sum to 1, so (200, 100, 50) has l
// 124.2, and amount 0.5 turns its red into 162.
void Grayscale(Bitmap& b, float amount) {
    for (Rgba& p : b.pixels) {
        const float l = 0.299f * p.r + 0.587f * p.g + 0.114f * p.b;
        p.r = static_cast<std::uint8_t>(std::lround(p.r + (l - p.r) * amount));
        p.g = static_cast<std::uint8_t>(std::lround(p.g + (l - p.g) * amount));
        p.b = static_cast<std::uint8_t>(std::lround(p.b + (l - p.b) * amount));
    }
}

// Scales towards black and keeps alpha: amount 0.25 turns 200 into 150. amount must stay within
// 0..1 for the results to fit a byte.
void Darken(Bitmap& b, float amount) {
    for (Rgba& p : b.pixels) {
        p.r = static_cast<std::uint8_t>(std::lround(p.r * (1 - amount)));
        p.g = static_cast<std::uint8_t>(std::lround(p.g * (1 - amount)));
        p.b = static_cast<std::uint8_t>(std::lround(p.b * (1 - amount)));
    }
}

} // namespace Verdalune::Art
