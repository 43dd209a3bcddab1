#include "art/UiIcons.h"

#include "art/ArtNames.h"
#include "art/ResourceIcons.h"

#include <cmath>

namespace Verdalune::Art {

namespace {

const Color kBubble = Hex(0xfdf6e3);
const Color kBubbleEdge = Hex(0x5b4a2f);

void Glyph(Canvas& c, ArtKit& kit, const char* emoji, float x, float y, float s) {
    const int gs = std::max(4, static_cast<int>(std::lround(s)));
    if (auto g = kit.Emoji(emoji, gs)) {
        c.Shadow(*g, x, y, s, s, 0, s * 0.04f, std::max(1, gs / 30), Hex(0x000000, 0.45f));
        c.Draw(*g, x, y, s, s);
    } else {
        c.Circle(x + s / 2, y + s / 2, s * 0.35f, Hex(0xe0e0e0));
    }
}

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

} // namespace

Bitmap MakePanelIcon(ArtKit& kit, std::string_view panel, int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    if (panel == "Forest") {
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

Bitmap MakeAlbumIcon(ArtKit& kit, int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    Glyph(c, kit, "\U0001F4D6", s * 0.04f, s * 0.1f, s * 0.86f);
    Glyph(c, kit, "\u2728", s * 0.6f, s * 0.0f, s * 0.36f);
    return c.Take();
}

Bitmap MakeBadgeIcon(ArtKit& kit, std::string_view badge, int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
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
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    const std::vector<Pt> chevron = {{s * 0.18f, s * 0.66f}, {s * 0.5f, s * 0.32f}, {s * 0.82f, s * 0.66f}};
    const auto pts = Rotated(chevron, d, s / 2, s / 2);
    c.Polyline(pts, s * 0.2f, s * 0.2f, Hex(0x000000, 0.25f));
    c.Polyline(pts, s * 0.14f, s * 0.14f, Hex(0xffffff));
    return c.Take();
}

Bitmap MakeHintArrow(Direction d, int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    const std::vector<Pt> tri = {{s * 0.5f, s * 0.08f}, {s * 0.92f, s * 0.88f}, {s * 0.08f, s * 0.88f}};
    const std::vector<Pt> inner = {{s * 0.5f, s * 0.22f}, {s * 0.8f, s * 0.84f}, {s * 0.2f, s * 0.84f}};
    c.Polygon(Rotated(tri, d, s / 2, s / 2), kBubbleEdge);
    c.Polygon(Rotated(inner, d, s / 2, s / 2), kBubble);
    return c.Take();
}

Bitmap MakeHintBubble(int width, int height) {
    Canvas c(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height), r = std::min(w, h) * 0.25f;
    c.RoundRect(2, 5, w - 4, h - 6, r, Hex(0x000000, 0.25f));
    c.RoundRect(0, 0, w, h - 4, r, kBubbleEdge);
    c.RoundRect(4, 4, w - 8, h - 12, r - 4, kBubble);
    return c.Take();
}

} // namespace Verdalune::Art
