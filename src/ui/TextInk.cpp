/*
 * Takes the left, right and top extremes of a label's laid-out runs and sprites, uses the layout's
 * own height, and turns the box into world units.
 */
#include "ui/TextInk.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace Verdalune::UI {

std::optional<Engine::Rect> TextInk(Engine::Text& text) {
    const Engine::TextLayout& layout = text.Layout();
    float l = 1e9f, r = -1e9f, t = 1e9f;
    for (const auto& run : layout.runs) {
        l = std::min(l, run.x);
        r = std::max(r, run.x + run.width);
        t = std::min(t, run.y);
    }
    for (const auto& s : layout.sprites) {
        l = std::min(l, s.rect.x);
        r = std::max(r, s.rect.x + s.rect.w);
        t = std::min(t, s.rect.y);
    }
    // Still inverted from the start values, so there was neither a run nor a sprite.
    if (r < l) return std::nullopt;
    const auto& rt = text.rectTransform();
    const Engine::Rect world = rt.WorldRect();
    const Engine::Vector2 scale = rt.LossyScale();
    // With scale 1, a rect at y 100 of height 50, top 10 and layout height 20 give a bottom edge
    // at 120.
    const float sx = std::abs(scale.x), sy = std::abs(scale.y);
    // Runs are measured from the rect's top-left corner, y down; world rects have y up.
    return Engine::Rect{world.x + l * sx, world.y + world.height - (t + layout.height) * sy, (r - l) * sx,
                        layout.height * sy};
}

} // namespace Verdalune::UI
