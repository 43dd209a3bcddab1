/*
 * Tracks whether the widget is held down and turns that, with the interactable flags, into a tint
 * on the target graphic. A press checks the canvas groups afresh by walking up the parents, while
 * the look relies on the answer last handed to RefreshLook.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Verdalune::Engine {

bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    // Starts at the widget's own object, so a group beside it counts too; disabled groups are
    // passed over.
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable()) return false;
    return true;
}

Selectable::State Selectable::CurrentState() const {
    // Disabled wins over a held press; pressed_ itself stays set until an up, cancel or disable.
    if (!interactable_ || !groupsInteractable_) return State::Disabled;
    return pressed_ ? State::Pressed : State::Normal;
}

void Selectable::SetTargetGraphic(Graphic* g) { target_ = ObjectRef<Graphic>(g); }

void Selectable::RefreshLook(bool groupsInteractable) {
    groupsInteractable_ = groupsInteractable;
    Graphic* target = target_.get();
    if (!target) return;
    switch (CurrentState()) {
    case State::Normal: target->SetStateTint(tints_.normal); break;
    case State::Pressed: target->SetStateTint(tints_.pressed); break;
    case State::Disabled: target->SetStateTint(tints_.disabled); break;
    }
}

void Selectable::OnPointerDown(const PointerData&) {
    if (IsInteractable()) pressed_ = true;
}

void Selectable::OnPointerUp(const PointerData&) { pressed_ = false; }

void Selectable::OnPointerCancel() { pressed_ = false; }

void Selectable::OnDisable() { pressed_ = false; }

} // namespace Verdalune::Engine
