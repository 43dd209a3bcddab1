/*
 * Sets its object's height to the larger of `least` and the parent's height, leaving the width
 * alone.
 */
#include "templates/AtLeastItsView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Verdalune::Templates {

void AtLeastItsView::Fit() {
    auto* own = dynamic_cast<Engine::RectTransform*>(&transform());
    const Engine::GameObject* view = gameObject().parent();
    auto* around = view ? dynamic_cast<const Engine::RectTransform*>(&view->transform()) : nullptr;
    if (!own || !around) return;
    const float height = std::max(least, around->rect().height);
    // The size delta equals the height only while the top and bottom anchors coincide.
    if (own->sizeDelta().y != height) own->SetSizeDelta({own->sizeDelta().x, height});
}

} // namespace Verdalune::Templates
