#pragma once
// Base of the widgets one presses: interactable or not (also through the
// canvas groups above), and a look per state on its target graphic.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Kinds.h"
#include "engine/ui/PointerTarget.h"

namespace Verdalune::Engine {

class Graphic;

class Selectable : public Component, public PointerTarget {
public:
    static constexpr std::uint32_t Kind = UiKind::Selectable;
    using KindOf = Selectable;
    Selectable() { AddKind(Kind); }

    enum class State { Normal, Pressed, Disabled };

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    // Own flag and every canvas group above.
    bool IsInteractable() const;

    // Null once the graphic is destroyed.
    Graphic* targetGraphic() const { return target_.get(); }
    void SetTargetGraphic(Graphic* g);

    struct Tints {
        Color normal{1, 1, 1, 1};
        Color pressed{0.82f, 0.86f, 0.8f, 1};
        Color disabled{0.62f, 0.62f, 0.6f, 0.55f};
    };
    Tints& tints() { return tints_; }

    State CurrentState() const;
    // Puts the state's tint on the target graphic (the canvas calls it before drawing).
    void RefreshLook(bool groupsInteractable);

    bool TakesClicks() const override { return true; }
    void OnPointerDown(const PointerData&) override;
    void OnPointerUp(const PointerData&) override;
    void OnPointerCancel() override;
    void OnDisable() override;

protected:
    bool pressed_ = false;
    bool groupsInteractable_ = true;

private:
    bool interactable_ = true;
    ObjectRef<Graphic> target_;
    Tints tints_;
};

} // namespace Verdalune::Engine
