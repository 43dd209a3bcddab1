#pragma once
// Opacity and input rules for an object and everything under it. Nested
// groups multiply their alpha; any group that is not interactable makes the
// buttons below it inert; a group that does not block raycasts lets taps
// pass through its whole subtree to what lies beneath.

#include "engine/core/Component.h"
#include "engine/ui/Kinds.h"

namespace Verdalune::Engine {

class CanvasGroup : public Component {
public:
    static constexpr std::uint32_t Kind = UiKind::CanvasGroup;
    using KindOf = CanvasGroup;
    CanvasGroup() { AddKind(Kind); }

    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a); }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

// Clips everything under its object to its rect (scroll views).
class RectMask2D : public Component {
public:
    static constexpr std::uint32_t Kind = UiKind::RectMask2D;
    using KindOf = RectMask2D;
    RectMask2D() { AddKind(Kind); }
};

} // namespace Verdalune::Engine
