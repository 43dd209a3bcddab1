/*
 * Builds each tween from a getter, a setter, an end value and a duration. The lambdas hold a bare
 * pointer to the component, so they rely on the link made by passing that component as the first
 * argument: it ends the tween before the pointer could dangle.
 */
#include "engine/ui/UiTweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Verdalune::Engine::Tweens {

Tween ColorTo(Graphic& graphic, Color end, float duration) {
    Graphic* g = &graphic;
    // Not a recursion: the getter and setter select the general overload.
    return ColorTo(
        graphic, [g] { return g->color(); }, [g](Color c) { g->SetColor(c); }, end, duration);
}

Tween Fade(Graphic& graphic, float endAlpha, float duration) {
    Graphic* g = &graphic;
    return Float(
        graphic, [g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, endAlpha, duration);
}

Tween Fade(CanvasGroup& group, float endAlpha, float duration) {
    CanvasGroup* c = &group;
    return Float(
        group, [c] { return c->alpha(); }, [c](float a) { c->SetAlpha(a); }, endAlpha, duration);
}

Tween AnchorPos(RectTransform& rect, Vector2 end, float duration) {
    RectTransform* r = &rect;
    // The end is an anchored position, relative to the rect's anchors, not a world point.
    return To<Vector2>(
        rect, [r] { return r->anchoredPosition(); }, [r](Vector2 p) { r->SetAnchoredPosition(p); }, end, duration);
}

Tween SizeDelta(RectTransform& rect, Vector2 end, float duration) {
    RectTransform* r = &rect;
    return To<Vector2>(
        rect, [r] { return r->sizeDelta(); }, [r](Vector2 s) { r->SetSizeDelta(s); }, end, duration);
}

} // namespace Verdalune::Engine::Tweens
