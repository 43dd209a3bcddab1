/*
 * Moves a content rect within a viewport by drag, wheel, fling or a set position. Drags, the wheel
 * and Step ask Overshoot how far a position lies past an end, and each treats the excess its own
 * way: a drag dampens it, the wheel removes it, Step eases it away over several frames. The new
 * position then goes through Move, the one place that raises onValueChanged. While dragging_ is
 * set Step stands idle; OnEndDrag clears it and leaves a velocity_ for Step to glide on.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Verdalune::Engine {

namespace {

// Pulling past an end moves the content less and less.
float Rubber(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    // In a view of 1000 a pull of 100 shows as about 52 and one of 1000 as about 355; the result
    // levels off towards the view's size and keeps the pull's sign.
    return (1 - 1 / (std::abs(overStretch) * 0.55f / viewSize + 1)) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

} // namespace

void ScrollRect::SetContent(RectTransform* c) { content_ = ObjectRef<RectTransform>(c); }

void ScrollRect::SetViewport(RectTransform* v) { viewport_ = ObjectRef<RectTransform>(v); }

RectTransform& ScrollRect::View() const {
    if (RectTransform* v = viewport_.get()) return *v;
    return *dynamic_cast<RectTransform*>(&transform());
}

// The result is signed so that subtracting it from contentPosition puts the content back at its
// end. An axis that does not scroll reports 0. The content itself is not moved: its present bounds
// are shifted by the difference between the two positions.
Vector2 ScrollRect::Overshoot(Vector2 contentPosition) const {
    if (!content_) return {};
    const RectTransform& view = View();
    // Content bounds in the viewport's local space, with the content at contentPosition.
    const Vector2 shift = contentPosition - content_->anchoredPosition();
    const Rect c = content_->WorldRect();
    const Vector2 cmin = view.InverseTransformPoint({c.x, c.y}) + shift;
    const Vector2 cmax = view.InverseTransformPoint({c.x + c.width, c.y + c.height}) + shift;
    const Rect v = view.rect();
    Vector2 o{};
    // Vertical: the content's top starts at the view's top; scrolling moves it up.
    if (vertical) {
        const float contentH = cmax.y - cmin.y;
        // Shorter than the view: its top stays at the view's top.
        if (contentH <= v.height || cmax.y < v.y + v.height) {
            // Negative when the top hangs below the view's top: a view top of 500 and a content
            // top of 450 give -50. For short content it can also be positive, as any offset from
            // the top counts.
            o.y = cmax.y - (v.y + v.height);
        } else if (cmin.y > v.y) {
            o.y = cmin.y - v.y;
        }
    }
    if (horizontal) {
        const float contentW = cmax.x - cmin.x;
        // The horizontal rest position is the left edge, so content narrower than the view is held
        // there.
        if (contentW <= v.width || cmin.x > v.x) {
            o.x = cmin.x - v.x;
        } else if (cmax.x < v.x + v.width) {
            o.x = cmax.x - (v.x + v.width);
        }
    }
    return o;
}

void ScrollRect::Move(Vector2 position) {
    if (!content_) return;
    // Step comes here even when nothing moved; listeners must hear real changes only.
    if (position == content_->anchoredPosition()) return;
    content_->SetAnchoredPosition(position);
    // Read after the content has moved, so listeners get the new position.
    onValueChanged.Invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

void ScrollRect::OnBeginDrag(const PointerData& data) {
    if (!content_) return;
    dragging_ = true;
    // Touching a gliding content stops it.
    velocity_ = {};
    dragStartContent_ = content_->anchoredPosition();
    // From where the finger went down, so the content sticks to it.
    dragStartPointer_ = View().InverseTransformPoint(data.pressPosition);
    lastPointer_ = dragStartPointer_;
    samples_.assign(1, Sample{Time::time, dragStartPointer_});
    lastMoved_ = Time::time;
}

void ScrollRect::OnDrag(const PointerData& data) {
    if (!dragging_ || !content_) return;
    const Vector2 local = View().InverseTransformPoint(data.position);
    // Measured from the start of the drag, not from the last event, so the damping below is not
    // applied on top of itself.
    Vector2 target = dragStartContent_ + (local - dragStartPointer_);
    if (!vertical) target.y = content_->anchoredPosition().y;
    if (!horizontal) target.x = content_->anchoredPosition().x;
    const Vector2 over = Overshoot(target);
    const Rect v = View().rect();
    // Swaps the raw excess for the damped one: 100 past the end of a 1000 high view becomes about
    // 52.
    if (over.y != 0) target.y = target.y - over.y + Rubber(over.y, v.height);
    if (over.x != 0) target.x = target.x - over.x + Rubber(over.x, v.width);
    // Steps of half a unit or less count as resting, so a trembling finger can still come to a
    // stop.
    if ((local - lastPointer_).Magnitude() > 0.5f) lastMoved_ = Time::time;
    lastPointer_ = local;
    // The trimming below keeps one sample at or before the window's start. At time 0.16, samples
    // from 0.00, 0.05 and 0.12 lose only the first.
    samples_.push_back({Time::time, local});
    // Enough to span the window, and a little more.
    while (samples_.size() > 2 && samples_[1].time <= Time::time - SampleWindow) samples_.erase(samples_.begin());
    Move(target);
}

void ScrollRect::OnEndDrag(const PointerData&) {
    dragging_ = false;
    velocity_ = {};
    if (!inertia || samples_.size() < 2) return;
    const Sample& first = samples_.front();
    const Sample& last = samples_.back();
    const double span = last.time - first.time;
    // Samples from the same moment give no speed and would divide by zero.
    if (span <= 1e-4) return;
    const Vector2 moved = last.position - first.position;
    // 0 for a finger still moving at the last sample, 1 after RestToStop. With 200 units moved in
    // 0.1 s and 0.015 s of rest, half the speed is left: 1000 units per second.
    const float rest = static_cast<float>(std::clamp((last.time - lastMoved_) / RestToStop, 0.0, 1.0));
    Vector2 v{horizontal ? moved.x : 0, vertical ? moved.y : 0};
    v = v * static_cast<float>((1 - rest) / span);
    // Shortens the vector as a whole, which keeps the fling's direction.
    if (v.Magnitude() > MaxFlingSpeed) v = v * (MaxFlingSpeed / v.Magnitude());
    velocity_ = v;
}

void ScrollRect::OnScroll(float notches) {
    if (!content_ || dragging_) return;
    Vector2 target = content_->anchoredPosition();
    // Turning the wheel away from the player shows what is further up.
    if (vertical) target.y -= notches * scrollSensitivity;
    else if (horizontal) target.x += notches * scrollSensitivity;
    // With 30 units left to the top, a notch of 90 goes 60 too far; taking that off lands exactly
    // on the end.
    const Vector2 over = Overshoot(target);
    velocity_ = {};
    Move(target - over); // the wheel stops at the ends
}

void ScrollRect::LateUpdate() {
    // Step may already have run this frame from elsewhere; a second run would move the content
    // twice.
    if (steppedFrame_ == Time::frameCount) return;
    Step(Time::deltaTime);
}

void ScrollRect::OnDisable() {
    // A drag cut short by disabling must not leave dragging_ set, or Step would stay idle once
    // enabled again.
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::Step(float dt) {
    steppedFrame_ = Time::frameCount;
    if (!content_ || dragging_ || dt <= 0) return;
    Vector2 pos = content_->anchoredPosition();
    const Vector2 over = Overshoot(pos);
    for (int axis = 0; axis < 2; ++axis) {
        float& p = axis == 0 ? pos.x : pos.y;
        float& vel = axis == 0 ? velocity_.x : velocity_.y;
        const float o = axis == 0 ? over.x : over.y;
        // Past an end the spring takes over this axis and drops its fling. The exponential makes
        // the pace independent of the frame rate: with elasticity 0.1, about 2% of the excess is
        // left after 0.1 s.
        if (o != 0) {
            // Spring back: critically damped approach over `elasticity` seconds.
            const float k = 1 - std::exp(-dt / std::max(0.01f, elasticity / 4));
            p -= o * k;
            // The last half unit is taken at once, since the decay alone would creep on.
            if (std::abs(o * (1 - k)) < 0.5f) p -= o * (1 - k);
            vel = 0;
        } else if (inertia && vel != 0) {
            // The rate is per second, hence the power: at 60 frames per second the default keeps
            // about 81% of the speed each frame.
            vel *= std::pow(decelerationRate, dt);
            if (std::abs(vel) < 1) vel = 0;
            p += vel * dt;
        }
    }
    Move(pos);
}

float ScrollRect::verticalNormalizedPosition() const {
    if (!content_) return 1;
    const Rect v = View().rect();
    // World height divided by the view's scale gives viewport units, comparable with v.height; the
    // floor avoids dividing by zero.
    const float contentH = content_->WorldRect().height / std::max(1e-6f, std::abs(View().LossyScale().y));
    const float range = contentH - v.height;
    if (range <= 0) return 1;
    // Distance scrolled from the top = how far the content's top is above the view's top.
    const Rect c = content_->WorldRect();
    const float top = View().InverseTransformPoint({c.x, c.y + c.height}).y;
    const float scrolled = top - (v.y + v.height);
    // Content of 3000 in a view of 1000 has a range of 2000; scrolled by 500 it reads 0.75. Pulled
    // past an end it still reads 0 or 1.
    return std::clamp(1 - scrolled / range, 0.0f, 1.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float n) {
    if (!content_) return;
    n = std::clamp(n, 0.0f, 1.0f);
    const Rect v = View().rect();
    const Rect c = content_->WorldRect();
    const float sy = std::max(1e-6f, std::abs(View().LossyScale().y));
    const float range = c.height / sy - v.height;
    const float top = View().InverseTransformPoint({c.x, c.y + c.height}).y;
    // The getter solved for the top edge: n = 0.25 with a range of 2000 puts it 1500 above the
    // view's top. Content that fits goes to the top for any n.
    const float want = (v.y + v.height) + std::max(0.0f, range) * (1 - n);
    Vector2 p = content_->anchoredPosition();
    p.y += want - top;
    velocity_ = {};
    Move(p);
}

// 0 is the left end here, and also the answer when there is nothing to scroll, where the vertical
// one gives 1.
float ScrollRect::horizontalNormalizedPosition() const {
    if (!content_) return 0;
    const Rect v = View().rect();
    const Rect c = content_->WorldRect();
    const float sx = std::max(1e-6f, std::abs(View().LossyScale().x));
    const float range = c.width / sx - v.width;
    if (range <= 0) return 0;
    const float left = View().InverseTransformPoint({c.x, c.y}).x;
    return std::clamp((v.x - left) / range, 0.0f, 1.0f);
}

void ScrollRect::SetHorizontalNormalizedPosition(float n) {
    if (!content_) return;
    n = std::clamp(n, 0.0f, 1.0f);
    const Rect v = View().rect();
    const Rect c = content_->WorldRect();
    const float sx = std::max(1e-6f, std::abs(View().LossyScale().x));
    const float range = std::max(0.0f, c.width / sx - v.width);
    const float left = View().InverseTransformPoint({c.x, c.y}).x;
    Vector2 p = content_->anchoredPosition();
    // Moves by the gap between the wanted and the present left edge: n = 0.5 with a range of 800
    // wants it 400 left of the view's.
    p.x += (v.x - range * n) - left;
    velocity_ = {};
    Move(p);
}

} // namespace Verdalune::Engine
