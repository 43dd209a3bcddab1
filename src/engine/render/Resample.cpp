/*
 * Scales pictures by two methods: averaging the covered source area when both axes shrink, and
 * blending the four nearest pixels otherwise. Both sum colour weighted by alpha and divide that
 * weight out at the end, so results are in straight alpha again. ResizeBitmap picks the method,
 * while DownscaleBitmap goes straight to the average.
 */
#include "engine/render/Resample.h"

#include <algorithm>
#include <cmath>

namespace Verdalune::Engine {

namespace {

// Each output pixel integrates the source rectangle it covers, over premultiplied
// colour (so transparent neighbours do not darken edges).
Bitmap AreaAverage(const Bitmap& src, int width, int height) {
    Bitmap out(width, height);
    // Source pixels per output pixel. Going from 3 to 2 pixels gives 1.5, so output pixel 0 takes
    // all of source pixel 0 and half of pixel 1.
    const double sx = static_cast<double>(src.width) / width;
    const double sy = static_cast<double>(src.height) / height;
    for (int y = 0; y < height; ++y) {
        const double fy0 = y * sy, fy1 = (y + 1) * sy;
        for (int x = 0; x < width; ++x) {
            const double fx0 = x * sx, fx1 = (x + 1) * sx;
            double r = 0, g = 0, b = 0, a = 0, area = 0;
            for (int iy = static_cast<int>(fy0); iy < std::min(src.height, static_cast<int>(std::ceil(fy1))); ++iy) {
                // The overlap of source row iy with the covered span, between 0 and 1. Rounding at
                // the span's ends can leave a row with none, which is skipped.
                const double wy = std::min(fy1, iy + 1.0) - std::max(fy0, static_cast<double>(iy));
                if (wy <= 0) continue;
                for (int ix = static_cast<int>(fx0); ix < std::min(src.width, static_cast<int>(std::ceil(fx1))); ++ix) {
                    const double wx = std::min(fx1, ix + 1.0) - std::max(fx0, static_cast<double>(ix));
                    if (wx <= 0) continue;
                    const double w = wx * wy;
                    const Rgba& p = src.At(ix, iy);
                    const double pa = p.a / 255.0;
                    r += p.r * pa * w;
                    g += p.g * pa * w;
                    b += p.b * pa * w;
                    a += pa * w;
                    area += w;
                }
            }
            Rgba& o = out.At(x, y);
            // Where nothing visible was covered there is no colour to recover, and dividing by a
            // would fail; the pixel keeps its initial value.
            if (a > 1e-9 && area > 0) {
                // Colour is divided by the summed alpha, but alpha by the area. Half red and half
                // transparent thus stays full red at alpha 128. Adding 0.5 makes the cast round.
                o.r = static_cast<std::uint8_t>(std::clamp(r / a + 0.5, 0.0, 255.0));
                o.g = static_cast<std::uint8_t>(std::clamp(g / a + 0.5, 0.0, 255.0));
                o.b = static_cast<std::uint8_t>(std::clamp(b / a + 0.5, 0.0, 255.0));
                o.a = static_cast<std::uint8_t>(std::clamp(a / area * 255.0 + 0.5, 0.0, 255.0));
            }
        }
    }
    return out;
}

} // namespace

Bitmap ResizeBitmap(const Bitmap& src, int width, int height) {
    if (src.Empty() || width <= 0 || height <= 0) return Bitmap{};
    const double sx = static_cast<double>(src.width) / width;
    const double sy = static_cast<double>(src.height) / height;
    // One growing axis is enough to send the picture to the bilinear path.
    if (sx >= 1.0 && sy >= 1.0) return AreaAverage(src, width, height);
    Bitmap out(width, height);
    // Bilinear on premultiplied colour.
    for (int y = 0; y < height; ++y) {
        // Pixel centres are mapped to each other, not corners. Growing 2 to 4 puts output pixel 1
        // at 1.5 * 0.5 - 0.5 = 0.25, and pixel 0 at -0.25, which is clamped to the edge.
        const double fy = std::clamp((y + 0.5) * sy - 0.5, 0.0, src.height - 1.0);
        const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, src.height - 1);
        const double ty = fy - y0;
        for (int x = 0; x < width; ++x) {
            const double fx = std::clamp((x + 0.5) * sx - 0.5, 0.0, src.width - 1.0);
            const int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, src.width - 1);
            const double tx = fx - x0;
            double r = 0, g = 0, b = 0, a = 0;
            const auto add = [&](const Rgba& p, double w) {
                const double pa = p.a / 255.0 * w;
                r += p.r * pa;
                g += p.g * pa;
                b += p.b * pa;
                a += pa;
            };
            // The four weights add up to 1, so the summed alpha is already the result and needs no
            // division by area.
            add(src.At(x0, y0), (1 - tx) * (1 - ty));
            add(src.At(x1, y0), tx * (1 - ty));
            add(src.At(x0, y1), (1 - tx) * ty);
            add(src.At(x1, y1), tx * ty);
            Rgba& o = out.At(x, y);
            if (a > 1e-9) {
                o.r = static_cast<std::uint8_t>(std::clamp(r / a + 0.5, 0.0, 255.0));
                o.g = static_cast<std::uint8_t>(std::clamp(g / a + 0.5, 0.0, 255.0));
                o.b = static_cast<std::uint8_t>(std::clamp(b / a + 0.5, 0.0, 255.0));
                o.a = static_cast<std::uint8_t>(std::clamp(a * 255.0 + 0.5, 0.0, 255.0));
            }
        }
    }
    return out;
}

// Sides below 1 are raised first, so callers get a picture with at least one pixel. An axis that
// is asked to grow still works, as each box then covers part of a source pixel.
Bitmap DownscaleBitmap(const Bitmap& source, int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (source.Empty()) return Bitmap(width, height);
    return AreaAverage(source, width, height);
}

} // namespace Verdalune::Engine
