#pragma once
// The pointer: mouse and touch as one. Positions are canvas world units
// (origin bottom-left, y up, like every RectTransform position); screen
// positions are output pixels with the origin at the bottom-left.
//
// Each scene has its own (Pointer::Of): the window (or a test, or the headless
// driver) feeds it presses, moves and releases; BeginFrame starts a new frame's
// "this frame" flags. The scene's canvases deliver the frame's events to the widgets.

#include "engine/core/Vector2.h"

#include <vector>

namespace Verdalune::Engine {

class Scene;

class Pointer {
public:
    struct Event {
        enum class Type { Down, Up, Move, Wheel };
        Type type;
        Vector2 position; // canvas world units
        float wheel = 0;  // Wheel: notches, positive away from the player
    };

    // The pointer the scene's interface reads.
    static Pointer& Of(Scene& scene);

    void BeginFrame();
    void Press(Vector2 canvas);
    void Move(Vector2 canvas);
    void Release(Vector2 canvas);
    // A mouse wheel turned over a point (scrolls the scroll view there).
    void Wheel(Vector2 canvas, float notches);
    // A whole tap (press and release at one place) within the frame.
    void Tap(Vector2 canvas);

    bool PressedThisFrame() const { return pressedThisFrame_; }
    bool ReleasedThisFrame() const { return releasedThisFrame_; }
    bool IsDown() const { return down_; }
    // A mouse resting over the screen, no button held: it moved since its last press or
    // release. Touches never hover.
    bool Hovering() const { return hovering_; }
    // Where the pointer is, or was last.
    Vector2 Position() const { return position_; }
    // Where the last press of this frame happened (the touch effect's spot).
    Vector2 PressPosition() const { return pressPosition_; }
    Vector2 ScreenPosition() const { return CanvasToScreen(position_); }

    // Screen pixels <-> canvas: pixel_x = offset.x + x * scale; the output is `outputHeight` pixels high.
    void SetScreenMapping(float scale, Vector2 offset, float outputHeight);
    Vector2 ScreenToCanvas(Vector2 screen) const;
    Vector2 CanvasToScreen(Vector2 canvas) const;

    // This frame's events in order (consumed by the canvases).
    const std::vector<Event>& Events() const { return events_; }
    void Reset();

private:
    std::vector<Event> events_;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
    bool down_ = false;
    bool hovering_ = false;
    Vector2 position_{};
    Vector2 pressPosition_{};
    float scale_ = 1;
    Vector2 offset_{};
    float outputHeight_ = 1920;
};

} // namespace Verdalune::Engine
