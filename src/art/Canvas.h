#pragma once
// A small painting kit for the pictures the game makes at start: anti-aliased
// shapes gathered in coverage masks, source-over blending, gradients, seeded
// noise and a seeded random source (no global state, so every picture comes
// out the same on every run).

#include "engine/render/Bitmap.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace Verdalune::Art {

using Engine::Bitmap;
using Engine::Rgba;

// Straight colour, 0..1 a channel.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};
Color Hex(std::uint32_t rgb, float alpha = 1.0f);
Color Mix(Color a, Color b, float t);
Color WithAlpha(Color c, float alpha);
Color Lighter(Color c, float amount); // towards white
Color Darker(Color c, float amount);  // towards black
Rgba ToRgba(Color c);
Color FromRgba(Rgba p);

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

class Canvas {
public:
    Canvas(int width, int height, Color fill = {0, 0, 0, 0});
    int Width() const { return bmp_.width; }
    int Height() const { return bmp_.height; }
    Bitmap& Pixels() { return bmp_; }
    Bitmap Take() { return std::move(bmp_); }
    Mask NewMask() const { return Mask(bmp_.width, bmp_.height); }

    void Blend(int x, int y, Color c, float coverage);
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
