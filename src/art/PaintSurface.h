#pragma once
// A small painting kit for the pictures the game makes at start: anti-aliased
// shapes gathered in coverage masks, source-over blending, gradients, seeded
// noise and a seeded random source (no global state, so every picture comes
// out the same on every run).

#include "engine/assets/Bitmap.h"
#include "engine/core/Color.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace Verdalune::Art {

using Engine::Bitmap;
using Engine::Color; // straight colour, 0..1 a channel; the helpers below always give all four
using Engine::Rgba;

inline constexpr Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}
inline constexpr Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline constexpr Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }
inline constexpr Color Lighter(Color c, float amount) { return Mix(c, {1, 1, 1, c.a}, amount); } // towards white
inline constexpr Color Darker(Color c, float amount) { return Mix(c, {0, 0, 0, c.a}, amount); }  // towards black
inline constexpr std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>((v <= 0 ? 0.0f : v >= 1 ? 1.0f : v) * 255.0f + 0.5f);
}
inline constexpr Rgba ToRgba(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
inline constexpr Color FromRgba(Rgba p) { return {p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, p.a / 255.0f}; }

struct Pt {
    float x = 0, y = 0;
};

// Seeded random draws (splitmix64).
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next();
    float Unit();                   // [0, 1)
    float Range(float lo, float hi); // [lo, hi)
    int Int(int lo, int hiExclusive);

private:
    std::uint64_t state_;
};

std::uint64_t HashName(std::string_view text);
// Smooth value noise in [0, 1] and its fractal sum.
float ValueNoise(std::uint32_t seed, float x, float y);
float Fbm(std::uint32_t seed, float x, float y, int octaves);

// Fbm(seed, x * fx, y * fy, octaves) over a w x h picture, sampled every `step`
// pixels and read back bilinearly: the same look at a fraction of the cost.
class NoiseField {
public:
    NoiseField(std::uint32_t seed, int width, int height, float fx, float fy, int octaves, int step = 3);
    float At(int x, int y) const;

private:
    int step_, gw_, gh_;
    std::vector<float> v_;
};
// A cheap per-pixel random value in [0, 1) (grain).
float PixelNoise(std::uint32_t seed, int x, int y);
inline float Dist(float dx, float dy) { return __builtin_sqrtf(dx * dx + dy * dy); }

// Coverage 0..1 per pixel. Shapes merge by maximum, so overlapping parts of one
// shape never double-blend.
class Mask {
public:
    Mask(int width, int height);
    int Width() const { return w_; }
    int Height() const { return h_; }
    float At(int x, int y) const { return v_[static_cast<std::size_t>(y) * w_ + x]; }
    void Put(int x, int y, float c);

    void Circle(float cx, float cy, float r);
    void Ellipse(float cx, float cy, float rx, float ry, float angle = 0.0f);
    void RoundRect(float x, float y, float w, float h, float radius);
    // A segment whose width goes from w0 at a to w1 at b, round ends.
    void Capsule(Pt a, Pt b, float w0, float w1);
    void Polyline(const std::vector<Pt>& pts, float w0, float w1);
    void Polygon(const std::vector<Pt>& pts);
    void Ring(float cx, float cy, float r, float width);

    // Removes coverage where `other` covers (cut-outs).
    void Subtract(const Mask& other);
    void Blur(int radius);

    int x0 = 0, y0 = 0, x1 = -1, y1 = -1; // bounds of what was touched
private:
    void Touch(int ax, int ay, int bx, int by);
    template <class F> void Sdf(float bx0, float by0, float bx1, float by1, F&& distance);
    int w_, h_;
    std::vector<float> v_;
};

// The picture being painted: masks, gradients and other pictures blended onto one bitmap.
class PaintSurface {
public:
    PaintSurface(int width, int height, Color fill = {0, 0, 0, 0});
    int Width() const { return bmp_.width; }
    int Height() const { return bmp_.height; }
    Bitmap& Pixels() { return bmp_; }
    Bitmap Take() { return std::move(bmp_); }
    Mask NewMask() const { return Mask(bmp_.width, bmp_.height); }

    void Blend(int x, int y, Color c, float coverage) {
        if (x < 0 || y < 0 || x >= bmp_.width || y >= bmp_.height) return;
        BlendAt(bmp_.pixels[static_cast<std::size_t>(y) * bmp_.width + x], c, coverage);
    }
    // Source-over onto one pixel.
    static void BlendAt(Rgba& d, Color c, float coverage) {
        float sa = c.a * coverage;
        if (sa <= 0) return;
        if (sa >= 1 || d.a == 0) {
            d = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(sa)};
            return;
        }
        if (d.a == 255) {
            const float k = 1 - sa;
            d = {ToByte(c.r * sa + d.r * (k / 255.0f)), ToByte(c.g * sa + d.g * (k / 255.0f)),
                 ToByte(c.b * sa + d.b * (k / 255.0f)), 255};
            return;
        }
        const float da = d.a / 255.0f, oa = sa + da * (1 - sa), kd = da * (1 - sa) / 255.0f;
        d = {ToByte((c.r * sa + d.r * kd) / oa), ToByte((c.g * sa + d.g * kd) / oa), ToByte((c.b * sa + d.b * kd) / oa), ToByte(oa)};
    }
    void Fill(const Mask& m, Color c);
    void Fill(const Mask& m, const std::function<Color(int, int)>& paint);
    void FillAll(const std::function<Color(int, int)>& paint);
    void VerticalGradient(Color top, Color bottom);
    void Glow(float cx, float cy, float r, Color c); // soft radial light, fades to nothing at r

    // Shortcuts that build one mask.
    void Circle(float cx, float cy, float r, Color c);
    void Ellipse(float cx, float cy, float rx, float ry, Color c, float angle = 0.0f);
    void RoundRect(float x, float y, float w, float h, float radius, Color c);
    void Line(Pt a, Pt b, float width, Color c);
    void Polyline(const std::vector<Pt>& pts, float w0, float w1, Color c);
    void Polygon(const std::vector<Pt>& pts, Color c);

    // Draws `src` scaled into the rectangle (area filter), times `alpha`.
    void Draw(const Bitmap& src, float x, float y, float w, float h, float alpha = 1.0f);
    // A soft shadow of `src`'s shape, offset and blurred.
    void Shadow(const Bitmap& src, float x, float y, float w, float h, float dx, float dy, int blur, Color c);

private:
    Bitmap bmp_;
};

// Whole-picture colour changes.
// Gives every pixel the hue of `target`, keeping its lightness (a recoloured emoji).
void Recolor(Bitmap& b, Color target, float strength = 1.0f);
void Grayscale(Bitmap& b, float amount);
void Darken(Bitmap& b, float amount);

} // namespace Verdalune::Art
