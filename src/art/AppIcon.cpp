/*
 * Paints the icon as one large picture and resamples it to the requested size. The scene is
 * layered back to front on its own surface: sky, far pines, hill, near pines, wisp. Its alpha is
 * then cut by a rounded mask and it is drawn over the tile, with the gloss last.
 */
#include "art/AppIcon.h"

#include "art/ResourceIcons.h"
#include "engine/render/Resample.h"

#include <algorithm>
#include <vector>

namespace Verdalune::Art {

namespace {

// Painted once this large and scaled down: every size shows the same picture.
constexpr int PaintSize = 1024;

// A pine of three tiers standing on `ground` at x, `h` high.
void Pine(Mask& canopy, Mask& trunk, float x, float ground, float h) {
    const float tw = h * 0.08f;
    trunk.RoundRect(x - tw / 2, ground - h * 0.22f, tw, h * 0.24f, tw / 3);
    for (int k = 0; k < 3; ++k) {
        // With h = 100 the tiers start 16, 40 and 64 above ground and each rises 40, so neighbours
        // overlap by 16 and the tip reaches 104.
        const float base = ground - h * (0.16f + k * 0.24f), half = h * (0.3f - k * 0.07f);
        canopy.Polygon({{x, base - h * 0.4f}, {x + half, base}, {x - half, base}});
    }
}

Bitmap Paint() {
    const float s = PaintSize;
    // The scene inside the tile, cut to the tile's inner shape afterwards.
    PaintSurface scene(PaintSize, PaintSize);
    scene.VerticalGradient(Hex(0x123a4a), Hex(0x2e7d52));
    scene.Glow(s * 0.5f, s * 0.42f, s * 0.55f, WithAlpha(Hex(0xbff3ff), 0.35f));

    Mask farCanopy = scene.NewMask(), farTrunk = scene.NewMask();
    Pine(farCanopy, farTrunk, s * 0.2f, s * 0.8f, s * 0.42f);
    Pine(farCanopy, farTrunk, s * 0.82f, s * 0.78f, s * 0.46f);
    // Trunks go first so the lowest tier covers their tops.
    scene.Fill(farTrunk, Hex(0x2b3a2a));
    scene.Fill(farCanopy, Hex(0x1f5a3c));

    // Filled after the far pines so that its crest, at 0.76 s, hides their feet.
    Mask hill = scene.NewMask();
    hill.Ellipse(s * 0.5f, s * 1.02f, s * 0.75f, s * 0.26f);
    scene.Fill(hill, Hex(0x3f9a4e));

    Mask nearCanopy = scene.NewMask(), nearTrunk = scene.NewMask();
    Pine(nearCanopy, nearTrunk, s * 0.3f, s * 0.9f, s * 0.36f);
    Pine(nearCanopy, nearTrunk, s * 0.72f, s * 0.92f, s * 0.32f);
    scene.Fill(nearTrunk, Hex(0x4a3322));
    scene.Fill(nearCanopy, Hex(0x2f7d45));

    PaintWisp(scene, s * 0.5f, s * 0.44f, s * 0.46f, Hex(0x8fe3ff));

    PaintSurface icon(PaintSize, PaintSize);
    PaintIconTile(icon, 0, 0, s, Hex(0x2f7d52));
    const float border = s * 0.035f;
    Mask inner = icon.NewMask();
    // Taking the border off the radius too keeps the corners concentric with a 0.22 s outer
    // corner.
    inner.RoundRect(border, border, s - border * 2, s - border * 2, s * 0.22f - border);
    Bitmap& pixels = scene.Pixels();
    for (int y = 0; y < PaintSize; ++y)
        for (int x = 0; x < PaintSize; ++x) {
            Rgba& p = pixels.At(x, y);
            // Scales alpha only, rounding to nearest: 255 at half coverage gives 128.
            p.a = static_cast<std::uint8_t>(p.a * inner.At(x, y) + 0.5f);
        }
    icon.Draw(pixels, 0, 0, s, s);
    // The tile's gloss over the scene.
    Mask gloss = icon.NewMask();
    gloss.Ellipse(s * 0.5f, s * 0.12f, s * 0.42f, s * 0.16f);
    icon.Fill(gloss, WithAlpha(Hex(0xffffff), 0.07f));
    return icon.Take();
}

} // namespace

Bitmap MakeAppIcon(int size) {
    // Out-of-range sizes are clamped, not rejected: 8 yields a 16 pixel icon.
    size = std::clamp(size, 16, PaintSize);
    const Bitmap big = Paint();
    return size == PaintSize ? big : Engine::ResizeBitmap(big, size, size);
}

} // namespace Verdalune::Art
