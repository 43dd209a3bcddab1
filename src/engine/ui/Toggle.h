#pragma once
// An on/off switch. Its check graphic shows while on; listeners hear every
// change made by a tap or SetIsOn, not SetIsOnWithoutNotify.

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace Verdalune::Engine {

class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    // Shown when on (a checkmark or the knob's "on" look): its object is
    // activated and deactivated, or, when it sits on the toggle's own object,
    // just the graphic is switched.
    Graphic* graphic() const { return graphic_.get(); }
    void SetGraphic(Graphic* g);

    void OnPointerClick(const PointerData&) override;

private:
    void ShowGraphic();
    bool isOn_ = false;
    ObjectRef<Graphic> graphic_;
};

} // namespace Verdalune::Engine
