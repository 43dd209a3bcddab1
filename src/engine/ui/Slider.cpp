/*
 * Holds a value within a range and mirrors it in the anchors of the fill rect. Value and range
 * changes go through SetValueWithoutNotify, which clamps and updates the bar; SetValue alone tells
 * listeners.
 */
#include "engine/ui/Slider.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Verdalune::Engine {

void Slider::SetValue(float v) {
    const float before = value_;
    SetValueWithoutNotify(v);
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    // std::clamp would let NaN through to the anchors.
    if (std::isnan(v)) v = min_;
    value_ = std::clamp(v, min_, max_);
    UpdateFill();
}

float Slider::normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0; }

void Slider::SetRange(float min, float max) {
    min_ = min;
    max_ = std::max(min, max);
    // Re-clamps silently: 8 in 0..10 becomes 5 when the range shrinks to 0..5.
    SetValueWithoutNotify(value_);
}

void Slider::SetFillRect(RectTransform* fill) {
    fill_ = ObjectRef<RectTransform>(fill);
    UpdateFill();
}

void Slider::UpdateFill() {
    RectTransform* fill = fill_.get();
    if (!fill) return;
    fill->SetAnchors({0, 0}, {normalizedValue(), 1});
    fill->SetSizeDelta({0, 0});
    fill->SetAnchoredPosition({0, 0});
}

} // namespace Verdalune::Engine
