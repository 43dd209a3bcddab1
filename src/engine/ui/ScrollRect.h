#pragma once
// A scroll view: the content moves inside the viewport (which clips it) when
// dragged, as far as the finger moves; a fling keeps it going for a moment
// (gone within half a second); pulled past an end it springs back.
//
// The fling's speed is the finger's over its last tenth of a second, less for
// each moment it rested before lifting: a finger that stopped flings nothing.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerTarget.h"

#include <vector>

namespace Verdalune::Engine {

class RectTransform;

class ScrollRect : public Component, public PointerTarget {
public:
    // Null once destroyed (the view then stands still).
    RectTransform* content() const { return content_.get(); }
    void SetContent(RectTransform* c);
    // The clipping rect; the scroll view's own rect when unset (or destroyed).
    RectTransform* viewport() const { return viewport_.get(); }
    void SetViewport(RectTransform* v);

    bool vertical = true;
    bool horizontal = false;
    bool inertia = true;
    float decelerationRate = 3.7e-6f; // velocity kept after one second: a fling glides 0.08 s worth of its speed
    float elasticity = 0.1f;         // seconds to spring back
    Event<Vector2> onValueChanged;   // normalised position

    // 1 = top, 0 = bottom (left/right likewise horizontally).
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);
    Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }

    bool TakesDrags() const override { return true; }
    void OnBeginDrag(const PointerData& data) override;
    void OnDrag(const PointerData& data) override;
    void OnEndDrag(const PointerData& data) override;
    void OnScroll(float notches) override;
    float scrollSensitivity = 90; // units per wheel notch

    // Inertia and spring (the canvas's frame calls it when the scene does not).
    void Step(float dt);
    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform& View() const;
    // How far the content is past its bounds (0 when inside), in viewport units.
    Vector2 Overshoot(Vector2 contentPosition) const;
    void Move(Vector2 position);

    ObjectRef<RectTransform> content_;
    ObjectRef<RectTransform> viewport_;
    // Where the finger was lately while dragging (viewport units) and when.
    struct Sample {
        double time;
        Vector2 position;
    };
    static constexpr double SampleWindow = 0.1;  // seconds of finger the fling speed is read over
    static constexpr double RestToStop = 0.03;   // resting this long before lifting flings nothing
    static constexpr float MaxFlingSpeed = 8000; // units per second
    std::vector<Sample> samples_;
    double lastMoved_ = 0;

    Vector2 velocity_{};
    bool dragging_ = false;
    Vector2 dragStartContent_{};
    Vector2 dragStartPointer_{};
    Vector2 lastPointer_{};
    long long steppedFrame_ = -1;
};

} // namespace Verdalune::Engine
