#pragma once
// A value between min and max shown as a filled bar: the fill rect spans
// from the left to the value. Display only (progress bars); a tap does nothing.

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace Verdalune::Engine {

class RectTransform;

class Slider : public Selectable {
public:
    Event<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void SetRange(float min, float max);

    RectTransform* fillRect() const { return fill_.get(); }
    void SetFillRect(RectTransform* fill);

    bool TakesClicks() const override { return false; }

private:
    void UpdateFill();
    float value_ = 0, min_ = 0, max_ = 1;
    ObjectRef<RectTransform> fill_;
};

} // namespace Verdalune::Engine
