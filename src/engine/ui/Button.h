#pragma once
// A button: fires its click listeners when released over it, if interactable.

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace Verdalune::Engine {

class Button : public Selectable {
public:
    Event<> onClick;

    void OnPointerClick(const PointerData&) override;
    // As a tap would (tests, the headless driver); nothing when not interactable.
    void Press();
};

} // namespace Verdalune::Engine
