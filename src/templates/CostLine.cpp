/*
 * Places the shown tags from left to right, each as wide as its text plus padding, up to a cap
 * that the caller passes in.
 */
#include "templates/CostLine.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "templates/Kit.h"

#include <algorithm>
#include <vector>

namespace Verdalune::Templates {

float CostLine::TagWidth(Engine::GameObject& tag, float share) const {
    auto* text = tag.GetComponentInChildren<Engine::Text>();
    // A tag without text takes the whole cap.
    const float words = text ? text->PreferredWidth() + tagPadding : share;
    return std::min(share, words);
}

float CostLine::PreferredSize(int axis) {
    const Engine::Rect line = Rt().rect();
    if (axis == 1) return line.height;
    const std::vector<Engine::GameObject*> tags = Kit::ShownChildren(gameObject());
    float total = 0;
    // The cap here is the full line, not the equal share Arrange uses.
    for (Engine::GameObject* tag : tags) total += TagWidth(*tag, line.width);
    return total + spacing * static_cast<float>(tags.empty() ? 0 : tags.size() - 1);
}

void CostLine::Arrange() {
    const std::vector<Engine::GameObject*> tags = Kit::ShownChildren(gameObject());
    // With no tags, size() - 1 would wrap round and the share would divide by zero.
    if (tags.empty()) return;
    const Engine::Rect line = Rt().rect();
    // Four tags on a 400 line share (400 - 3 * 8) / 4 = 94 each; words 50 wide make a tag of 90,
    // and the next starts at 98.
    const float share = (line.width - spacing * static_cast<float>(tags.size() - 1)) / static_cast<float>(tags.size());
    float x = 0;
    for (Engine::GameObject* tag : tags) {
        auto* rt = dynamic_cast<Engine::RectTransform*>(&tag->transform());
        if (!rt) continue;
        const float width = TagWidth(*tag, share);
        rt->SetAnchors({0, 0.5f}, {0, 0.5f});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta({width, line.height});
        rt->SetAnchoredPosition({x + width / 2, 0});
        x += width + spacing;
    }
}

} // namespace Verdalune::Templates
