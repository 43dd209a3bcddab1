#pragma once
// Tweens of interface properties: a graphic's colour and alpha, a canvas
// group's alpha, a rect's anchored position and size. Each is linked to the
// component it moves and dies with it.

#include "engine/core/Tween.h"

namespace Verdalune::Engine {

class Graphic;
class CanvasGroup;
class RectTransform;

namespace Tweens {

Tween ColorTo(Graphic& graphic, Color end, float duration);
Tween Fade(Graphic& graphic, float endAlpha, float duration);
Tween Fade(CanvasGroup& group, float endAlpha, float duration);
Tween AnchorPos(RectTransform& rect, Vector2 end, float duration);
Tween SizeDelta(RectTransform& rect, Vector2 end, float duration);

} // namespace Tweens

} // namespace Verdalune::Engine
