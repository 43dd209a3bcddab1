#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace Verdalune::Engine {

void Toggle::SetIsOn(bool value) {
    if (value == isOn_) return;
    isOn_ = value;
    ShowGraphic();
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn_ = value;
    ShowGraphic();
}

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = ObjectRef<Graphic>(g);
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    Graphic* graphic = graphic_.get();
    if (!graphic) return;
    // A checkmark object shows or hides with everything on it; a graphic on the
    // toggle's own object is only switched off itself.
    if (&graphic->gameObject() == &gameObject()) graphic->SetEnabled(isOn_);
    else graphic->gameObject().SetActive(isOn_);
}

void Toggle::OnPointerClick(const PointerData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

} // namespace Verdalune::Engine
