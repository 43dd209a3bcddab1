/*
 * Paints the small pictures of the interface: panel and badge icons, arrows, hint bubbles, and the
 * settings and album pictures. Each public function makes its own surface, paints back to front so
 * later calls cover earlier ones, and hands the result out with Take. Panel and badge icons lean
 * on emoji from the ArtKit, while the others are built from plain shapes and masks. Sizes are
 * fractions of the requested size, except for the hint bubble's insets, which are fixed pixels.
 */
#include "art/UiIcons.h"

#include "art/ArtNames.h"
#include "art/ResourceIcons.h"

#include <algorithm>
#include <cmath>

namespace Verdalune::Art {

namespace {

// Shared by the hint arrow and the hint bubble, so the two match when shown together.
const Color kBubble = Hex(0xfdf6e3);
const Color kBubbleEdge = Hex(0x5b4a2f);

void Glyph(PaintSurface& c, ArtKit& kit, const char* emoji, float x, float y, float s) {
    // The emoji is requested in whole pixels, at least 4, but drawn at the exact float size: s =
    // 17.28 asks for 17 and draws at 17.28. If the kit has none, a grey disc marks the spot.
    const int gs = std::max(4, static_cast<int>(std::lround(s)));
    if (auto g = kit.Emoji(emoji, gs)) {
        c.Shadow(*g, x, y, s, s, 0, s * 0.04f, std::max(1, gs / 30), Hex(0x000000, 0.45f));
        c.Draw(*g, x, y, s, s);
    } else {
        c.Circle(x + s / 2, y + s / 2, s * 0.35f, Hex(0xe0e0e0));
    }
}

// Quarter turns only swap and negate the offsets from the centre, so no trigonometry is needed.
// With y growing downwards and the centre at (50, 50), a tip at (50, 32) has dx 0 and dy -18, so
// Right gives (68, 50) and Left gives (32, 50). Point order is kept.
std::vector<Pt> Rotated(const std::vector<Pt>& pts, Direction d, float cx, float cy) {
    // Shapes are drawn pointing up and turned here.
    std::vector<Pt> out;
    for (const Pt& p : pts) {
        const float dx = p.x - cx, dy = p.y - cy;
        switch (d) {
        case Direction::Up: out.push_back(p); break;
        case Direction::Down: out.push_back({cx - dx, cy - dy}); break;
        case Direction::Left: out.push_back({cx + dy, cy - dx}); break;
        case Direction::Right: out.push_back({cx - dy, cy + dx}); break;
        }
    }
    return out;
}

// Cream to light wood, top to bottom: the colour of the pictures on wood buttons.
Color CreamAt(float y, float top, float bottom) {
    // The floor of 1 on the height avoids dividing by zero when top and bottom coincide.
    const float t = std::clamp((y - top) / std::max(1.0f, bottom - top), 0.0f, 1.0f);
    return Mix(Hex(0xfbf6e6), Hex(0xe2c9a0), t);
}

// A soft dark copy of the shape a little below it, so the picture stands off the wood.
void DropShadow(PaintSurface& c, const Mask& shape, float size) {
    // The shadow gets its own mask, so the caller can still fill the shape afterwards; call this
    // first or the shadow lands on top of the picture.
    Mask shadow = c.NewMask();
    const int dy = std::max(1, static_cast<int>(size * 0.03f));
    // The mask's bounds are inclusive. Rows pushed past the bottom edge by the shift are dropped.
    for (int y = shape.y0; y <= shape.y1; ++y)
        for (int x = shape.x0; x <= shape.x1; ++x)
            if (const float v = shape.At(x, y); v > 0 && y + dy < shape.Height()) shadow.Put(x, y + dy, v);
    shadow.Blur(std::max(1, static_cast<int>(size * 0.02f)));
    c.Fill(shadow, Hex(0x2a1a0e, 0.45f));
}

// A pointed leaf along `angle` (radians from pointing right), with its middle vein.
void PaintLeaf(PaintSurface& c, float cx, float cy, float length, float angle, Color body, Color vein) {
    // The vein reaches 0.42 of the length each way, stopping short of the ellipse's tips at 0.5.
    // As y grows downwards, a negative angle tilts the leaf up.
    c.Ellipse(cx, cy, length / 2, length * 0.24f, body, angle);
    const float dx = std::cos(angle) * length * 0.42f, dy = std::sin(angle) * length * 0.42f;
    c.Line({cx - dx, cy - dy}, {cx + dx, cy + dy}, std::max(1.0f, length * 0.06f), vein);
}

} // namespace

Bitmap MakePanelIcon(ArtKit& kit, std::string_view panel, int size) {
    PaintSurface c(size, size);
    const float s = static_cast<float>(size);
    if (panel == "Forest") {
        // The two smaller trees go first so that the larger one stands in front of them.
        Glyph(c, kit, "\U0001F332", s * 0.0f, s * 0.16f, s * 0.56f);
        Glyph(c, kit, "\U0001F332", s * 0.44f, s * 0.16f, s * 0.56f);
        Glyph(c, kit, "\U0001F333", s * 0.14f, s * 0.04f, s * 0.72f);
    } else if (panel == "Wisps") {
        PaintWisp(c, s * 0.5f, s * 0.56f, s * 0.78f, Hex(0x8ff0e0));
        Glyph(c, kit, "\u2728", s * 0.62f, s * 0.02f, s * 0.36f);
    } else if (panel == "ForestHealth") {
        Glyph(c, kit, "\U0001F49A", s * 0.04f, s * 0.06f, s * 0.86f);
        Glyph(c, kit, "\U0001F33F", s * 0.5f, s * 0.5f, s * 0.48f);
    } else if (panel == "Summary") {
        Glyph(c, kit, "\U0001F4CA", s * 0.06f, s * 0.06f, s * 0.88f);
    } else if (panel == "Travel") {
        Glyph(c, kit, "\U0001F9ED", s * 0.06f, s * 0.06f, s * 0.88f);
    } else {
        c.Circle(s / 2, s / 2, s * 0.3f, Hex(0xcccccc));
    }
    return c.Take();
}

Bitmap MakeBadgeIcon(ArtKit& kit, std::string_view badge, int size) {
    PaintSurface c(size, size);
    const float s = static_cast<float>(size);
    // These defaults serve an unknown badge name too; LockIcon keeps the emoji and changes only
    // the ring.
    const char* emoji = "\U0001F512";
    Color ring = Hex(0x6b5b3a);
    if (badge == WispPlusBadge) {
        emoji = "\u2795";
        ring = Hex(0x2e7d32);
    } else if (badge == WispBoughtBadge) {
        emoji = "\u2705";
        ring = Hex(0x1b5e20);
    } else if (badge == LockIcon) {
        ring = Hex(0x455a64);
    }
    PaintBadge(c, kit, emoji, s / 2, s / 2 - s * 0.03f, s * 0.44f, ring);
    return c.Take();
}

Bitmap MakeArrow(Direction d, int size) {
    PaintSurface c(size, size);
    const float s = static_cast<float>(size);
    const std::vector<Pt> chevron = {{s * 0.18f, s * 0.66f}, {s * 0.5f, s * 0.32f}, {s * 0.82f, s * 0.66f}};
    const auto pts = Rotated(chevron, d, s / 2, s / 2);
    // The wider, faint stroke goes underneath and shows as a dark rim around the white one.
    c.Polyline(pts, s * 0.2f, s * 0.2f, Hex(0x000000, 0.25f));
    c.Polyline(pts, s * 0.14f, s * 0.14f, Hex(0xffffff));
    return c.Take();
}

Bitmap MakeHintArrow(Direction d, int size) {
    PaintSurface c(size, size);
    const float s = static_cast<float>(size);
    const std::vector<Pt> tri = {{s * 0.5f, s * 0.08f}, {s * 0.92f, s * 0.88f}, {s * 0.08f, s * 0.88f}};
    const std::vector<Pt> inner = {{s * 0.5f, s * 0.22f}, {s * 0.8f, s * 0.84f}, {s * 0.2f, s * 0.84f}};
    // The border is a larger triangle under a smaller one. Both turn about the same centre, so it
    // stays aligned in every direction.
    c.Polygon(Rotated(tri, d, s / 2, s / 2), kBubbleEdge);
    c.Polygon(Rotated(inner, d, s / 2, s / 2), kBubble);
    return c.Take();
}

Bitmap MakeHintBubble(int width, int height) {
    PaintSurface c(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height), r = std::min(w, h) * 0.25f;
    // For 100 by 60 the edge ends at y = 56 and the shadow at y = 59, leaving 3 pixels of shadow
    // below. The fill is inset 4 pixels on each side, and its radius shrinks by the same 4 to keep
    // the border even round the corners.
    c.RoundRect(2, 5, w - 4, h - 6, r, Hex(0x000000, 0.25f));
    c.RoundRect(0, 0, w, h - 4, r, kBubbleEdge);
    c.RoundRect(4, 4, w - 8, h - 12, r - 4, kBubble);
    return c.Take();
}


Bitmap MakeSettingsIcon(int size) {
    PaintSurface c(size, size);
    const float s = static_cast<float>(size), cx = s / 2, cy = s / 2;
    constexpr int teeth = 8;
    constexpr float pi = 3.14159265f;
    Mask cog = c.NewMask();
    cog.Circle(cx, cy, s * 0.31f);
    for (int i = 0; i < teeth; ++i) {
        const float a = 2 * pi * static_cast<float>(i) / teeth;
        const float ca = std::cos(a), sa = std::sin(a);
        // A tooth: wide at the rim, narrower at its tip.
        const auto at = [&](float along, float across) { return Pt{cx + ca * along - sa * across, cy + sa * along + ca * across}; };
        // The tooth starts at 0.26, inside the disc's radius of 0.31, so no gap opens between
        // them.
        cog.Polygon({at(s * 0.26f, -s * 0.085f), at(s * 0.43f, -s * 0.058f), at(s * 0.43f, s * 0.058f), at(s * 0.26f, s * 0.085f)});
    }
    Mask hole = c.NewMask();
    hole.Circle(cx, cy, s * 0.19f);
    // Cut before the shadow is made, so the shadow has the hole as well.
    cog.Subtract(hole);
    DropShadow(c, cog, s);
    // These match the reach of the tooth tips, so the gradient spans the whole cog.
    const float top = cy - s * 0.43f, bottom = cy + s * 0.43f;
    c.Fill(cog, [&](int, int y) { return CreamAt(static_cast<float>(y), top, bottom); });
    // The leaf at its heart.
    PaintLeaf(c, cx, cy, s * 0.4f, -pi / 4, Hex(0x7cc46f), Hex(0x3f7d44));
    return c.Take();
}

Bitmap MakeAlbumIcon(int size) {
    PaintSurface c(size, size);
    const float s = static_cast<float>(size);
    const float x = s * 0.2f, y = s * 0.14f, w = s * 0.58f, h = s * 0.72f, r = s * 0.07f;
    Mask book = c.NewMask();
    // Larger than the cover by the pages' offset, so the shadow falls from the whole book.
    book.RoundRect(x, y, w + s * 0.04f, h + s * 0.04f, r);
    DropShadow(c, book, s);
    // The pages show below and beside the cover.
    c.RoundRect(x + s * 0.04f, y + s * 0.04f, w, h, r, Hex(0xd9c39a));
    // Slightly smaller than the darker sheet beneath, which stays visible as a thin edge at the
    // right and bottom.
    c.RoundRect(x + s * 0.04f, y + s * 0.04f, w - s * 0.02f, h - s * 0.03f, r, Hex(0xfbf6e6));
    Mask cover = c.NewMask();
    cover.RoundRect(x, y, w, h, r);
    c.Fill(cover, [&](int, int py) { return CreamAt(static_cast<float>(py), y, y + h); });
    // The spine, and the leaf on the cover.
    c.RoundRect(x, y, s * 0.1f, h, r, Hex(0xc89b6a));
    // At 0.58 of the width the leaf sits near the middle of the cover that the spine leaves free.
    PaintLeaf(c, x + w * 0.58f, y + h * 0.48f, s * 0.34f, -1.1f, Hex(0x69b062), Hex(0x3f7d44));
    return c.Take();
}

} // namespace Verdalune::Art
