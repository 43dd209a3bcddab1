/*
 * Turns presses, moves, releases and wheel turns into an ordered queue of events, and keeps the
 * pointer's state beside it. BeginFrame drops the queue and the two frame flags, but a held press
 * and the last positions carry over. The stored screen mapping converts between output pixels and
 * canvas units.
 */
#include "engine/ui/Pointer.h"

#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

namespace Verdalune::Engine {

Pointer& Pointer::Of(Scene& scene) { return scene.Extension<Pointer>(); }

void Pointer::BeginFrame() {
    events_.clear();
    pressedThisFrame_ = false;
    releasedThisFrame_ = false;
}

void Pointer::Press(Vector2 canvas) {
    if (down_) Release(position_); // a second press without a release: close the first
    events_.push_back({Event::Type::Down, canvas, 0});
    down_ = true;
    hovering_ = false;
    pressedThisFrame_ = true;
    position_ = canvas;
    pressPosition_ = canvas;
}

void Pointer::Move(Vector2 canvas) {
    events_.push_back({Event::Type::Move, canvas, 0});
    position_ = canvas;
    hovering_ = !down_;
}

void Pointer::Release(Vector2 canvas) {
    // A release with no press held queues nothing, so a stray one can't set the frame flag.
    if (!down_) return;
    events_.push_back({Event::Type::Up, canvas, 0});
    down_ = false;
    hovering_ = false;
    releasedThisFrame_ = true;
    position_ = canvas;
}

void Pointer::Wheel(Vector2 canvas, float notches) {
    if (notches == 0) return;
    events_.push_back({Event::Type::Wheel, canvas, notches});
}

void Pointer::Tap(Vector2 canvas) {
    Press(canvas);
    Release(canvas);
}

void Pointer::SetScreenMapping(float scale, Vector2 offset, float outputHeight) {
    // A zero or negative scale becomes 1, because ScreenToCanvas divides by it.
    scale_ = scale > 0 ? scale : 1;
    offset_ = offset;
    outputHeight_ = outputHeight;
}

// With scale 0.5, no offset and an output 960 high, screen (100, 200) gives py 760 and cy 1520, so
// canvas (200, 400).
Vector2 Pointer::ScreenToCanvas(Vector2 screen) const {
    // Screen y up -> output pixels y down -> canvas y down -> canvas y up.
    const float py = outputHeight_ - screen.y;
    const float cx = (screen.x - offset_.x) / scale_;
    const float cy = (py - offset_.y) / scale_;
    return {cx, Renderer::ReferenceCanvas.y - cy};
}

Vector2 Pointer::CanvasToScreen(Vector2 canvas) const {
    const float px = offset_.x + canvas.x * scale_;
    const float py = offset_.y + (Renderer::ReferenceCanvas.y - canvas.y) * scale_;
    return {px, outputHeight_ - py};
}

// The screen mapping is kept.
void Pointer::Reset() {
    events_.clear();
    pressedThisFrame_ = releasedThisFrame_ = down_ = hovering_ = false;
    position_ = pressPosition_ = {};
}

} // namespace Verdalune::Engine
