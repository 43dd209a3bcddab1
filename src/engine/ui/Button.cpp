/*
 * Pointer clicks and direct calls pass the same check before any click listener runs.
 */
#include "engine/ui/Button.h"

namespace Verdalune::Engine {

void Button::OnPointerClick(const PointerData&) { Press(); }

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

} // namespace Verdalune::Engine
