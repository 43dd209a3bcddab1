#pragma once
// The pointer: mouse and touch as one. Positions are canvas world units
// (origin bottom-left, y up, like every RectTransform position); screen
// positions are output pixels with the origin at the bottom-left.
//
// The window (or a test, or the headless driver) feeds presses, moves and
// releases; BeginFrame starts a new frame's "this frame" flags. The canvas
// delivers the frame's events to the widgets.

#include "engine/core/Vector2.h"

#include <vector>

namespace Verdalune::Engine {

class Pointer {
public:
    struct Event {
        enum class Type { Down, Up, Move, Wheel };
        Type type;
        Vector2 position; // canvas world units
        float wheel = 0;  // Wheel: notches, positive away from the player
    };

    static void BeginFrame();
    static void Press(Vector2 canvas);
    static void Move(Vector2 canvas);
    static void Release(Vector2 canvas);
    // A mouse wheel turned over a point (scrolls the scroll view there).
    static void Wheel(Vector2 canvas, float notches);
    // A whole tap (press and release at one place) within the frame.
    static void Tap(Vector2 canvas);

    static bool PressedThisFrame() { return pressedThisFrame_; }
    static bool ReleasedThisFrame() { return releasedThisFrame_; }
    static bool IsDown() { return down_; }
    // Where the pointer is, or was last.
    static Vector2 Position() { return position_; }
    // Where the last press of this frame happened (the touch effect's spot).
    static Vector2 PressPosition() { return pressPosition_; }
    static Vector2 ScreenPosition() { return CanvasToScreen(position_); }

    // Screen pixels <-> canvas: pixel_x = offset.x + x * scale; the output is `outputHeight` pixels high.
    static void SetScreenMapping(float scale, Vector2 offset, float outputHeight);
    static Vector2 ScreenToCanvas(Vector2 screen);
    static Vector2 CanvasToScreen(Vector2 canvas);

    // This frame's events in order (consumed by the canvas).
    static const std::vector<Event>& Events() { return events_; }
    static void Reset();

private:
    static inline std::vector<Event> events_;
    static inline bool pressedThisFrame_ = false;
    static inline bool releasedThisFrame_ = false;
    static inline bool down_ = false;
    static inline Vector2 position_{};
    static inline Vector2 pressPosition_{};
    static inline float scale_ = 1;
    static inline Vector2 offset_{};
    static inline float outputHeight_ = 1920;
};

} // namespace Verdalune::Engine
