/*
 * Works out the thumb's alpha, size and place afresh in each LateUpdate from the scroll view's
 * current rects and position, keeping no state of its own between calls.
 */
#include "templates/ScrollIndicator.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>

namespace Verdalune::Templates {

void ScrollIndicator::LateUpdate() {
    if (!scroll || !thumb || !scroll->content()) return;
    Engine::RectTransform& view = scroll->viewport() ? *scroll->viewport()
                                                     : static_cast<Engine::RectTransform&>(scroll->transform());
    const Engine::Rect v = view.WorldRect();
    const Engine::Rect c = scroll->content()->WorldRect();
    // A view that scrolls both ways is followed down, not across.
    const bool across = scroll->horizontal && !scroll->vertical;
    const float viewLength = across ? v.width : v.height;
    const float contentLength = across ? c.width : c.height;
    // Content up to 2 units longer than the view still counts as fitting.
    const bool runsPast = (scroll->vertical || scroll->horizontal) && contentLength > viewLength + 2;
    thumb->SetColor({thumb->color().r, thumb->color().g, thumb->color().b, runsPast ? 1.0f : 0.0f});
    if (!runsPast) return;
    // With the default inset and minLength, a view of 1000 over content of 4000 gives length 250
    // and travel 738; halfway down, along is 375.
    const float length = std::max(minLength, viewLength * viewLength / contentLength);
    const float travel = viewLength - length - 2 * inset;
    // Flipped because along runs down from the top, while the vertical position falls from 1 to 0.
    const float shown = across ? scroll->horizontalNormalizedPosition() : 1 - scroll->verticalNormalizedPosition();
    const float along = inset + travel * std::clamp(shown, 0.0f, 1.0f);
    Engine::RectTransform& bar = thumb->rectTransform();
    // Placed in the view's own units from its top-left corner (right edge, or bottom edge across).
    bar.SetPivot({0.5f, 0.5f});
    if (across) {
        bar.SetAnchors({0, 0}, {0, 0});
        bar.SetSizeDelta({length, thickness});
        // The pivot is central, so half the length is added to the leading end.
        bar.SetAnchoredPosition({along + length / 2, inset / 2 + thickness / 2});
    } else {
        bar.SetAnchors({1, 1}, {1, 1});
        bar.SetSizeDelta({thickness, length});
        bar.SetAnchoredPosition({-(inset + thickness / 2), -(along + length / 2)});
    }
}

} // namespace Verdalune::Templates
