#include "engine/ui/Toggle.h"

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
    graphic_ = g;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (graphic_) graphic_->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(const PointerData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

} // namespace Verdalune::Engine
