#pragma once
// What a component implements to receive the pointer. The canvas sends a
// press to the nearest target at or above the top-most graphic hit that
// takes clicks; a drag past a few units goes to the nearest one that takes
// drags (a scroll view), cancelling the press.

#include "engine/core/Vector2.h"

namespace Verdalune::Engine {

struct PointerData {
    Vector2 position;      // canvas world units
    Vector2 pressPosition; // where the press began
    Vector2 delta;         // since the last event
};

class PointerTarget {
public:
    virtual ~PointerTarget() = default;
    virtual bool TakesClicks() const { return false; }
    virtual bool TakesDrags() const { return false; }
    virtual void OnPointerDown(const PointerData&) {}
    virtual void OnPointerUp(const PointerData&) {}
    // Released over the pressed target.
    virtual void OnPointerClick(const PointerData&) {}
    // The press turned into a drag of something else.
    virtual void OnPointerCancel() {}
    virtual void OnBeginDrag(const PointerData&) {}
    virtual void OnDrag(const PointerData&) {}
    virtual void OnEndDrag(const PointerData&) {}
    // A mouse wheel over it (targets that take drags).
    virtual void OnScroll(float notches) { (void)notches; }
};

} // namespace Verdalune::Engine
