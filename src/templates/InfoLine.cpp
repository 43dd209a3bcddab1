/*
 * Lays the active children out in one pass from left to right. Arrange first totals what the texts
 * want, then sets a common scale for them, and only then writes each rect; the running x carries
 * every width forward, and the bar takes whatever remains.
 */
#include "templates/InfoLine.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "templates/Kit.h"

#include <algorithm>
#include <vector>

namespace Verdalune::Templates {

namespace {

// The width a child's words want (its own text, not its children's).
float Words(Engine::GameObject& child) {
    auto* text = child.GetComponent<Engine::Text>();
    return text ? text->PreferredWidth() + 2 : 0;
}

bool IsWords(Engine::GameObject& child) { return child.GetComponent<Engine::Text>() != nullptr; }

} // namespace

// The size is the rect the line already has, so its contents never widen or heighten it.
float InfoLine::PreferredSize(int axis) {
    const Engine::Rect line = Rt().rect();
    if (axis == 1) return line.height;
    return line.width;
}

void InfoLine::Arrange() {
    const std::vector<Engine::GameObject*> shown = Kit::ShownChildren(gameObject());
    if (shown.empty()) return;
    const Engine::Rect line = Rt().rect();
    // A last child without a Text counts as the bar; otherwise no minimum is held back.
    const bool hasBar = !IsWords(*shown.back());
    const std::size_t words = hasBar ? shown.size() - 1 : shown.size();
    const float gaps = spacing * static_cast<float>(shown.size() - 1);
    // With a line of 500, spacing 14, two texts and the default bar, room is 500 - 28 - 150 = 322.
    // Texts wanting 400 are scaled by 0.805, which leaves the bar exactly 150.
    const float room = std::max(0.0f, line.width - gaps - (hasBar ? barMinimum : 0));
    float wanted = 0;
    for (std::size_t i = 0; i < words; ++i) wanted += Words(*shown[i]);
    // Too little room: every text its share of it, in proportion to its words.
    const float scale = wanted > room && wanted > 0 ? room / wanted : 1;
    float x = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        auto* rt = dynamic_cast<Engine::RectTransform*>(&shown[i]->transform());
        if (!rt) continue;
        const bool bar = hasBar && i == shown.size() - 1;
        const float width = bar ? std::max(0.0f, line.width - x) : Words(*shown[i]) * scale;
        rt->SetAnchors({0, 0.5f}, {0, 0.5f});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta({width, bar ? rt->sizeDelta().y : line.height});
        rt->SetAnchoredPosition({x + width / 2, 0});
        x += width + spacing;
    }
}

} // namespace Verdalune::Templates
