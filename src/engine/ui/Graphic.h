#pragma once
// Something the canvas draws for an object: a colour, whether taps hit it,
// and a tint the object's button or toggle puts on it (pressed, disabled).

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Geometry.h"
#include "engine/ui/Kinds.h"

namespace Verdalune::Engine {

class Renderer;
class RectTransform;

struct DrawContext {
    Renderer* renderer = nullptr;
    float alpha = 1; // the canvas groups above
};

class Graphic : public Component {
public:
    static constexpr std::uint32_t Kind = UiKind::Graphic;
    using KindOf = Graphic;
    Graphic() { AddKind(Kind); }

    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }

    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    // Multiplied into the colour when drawn; owned by the object's button or toggle.
    Color stateTint() const { return stateTint_; }
    void SetStateTint(Color c) { stateTint_ = c; }

    RectTransform& rectTransform() const;

    virtual void Draw(const DrawContext& context) = 0;
    // Where taps hit it, in world units (its rect by default).
    virtual bool HitTest(Vector2 world) const;

protected:
    // The drawn colour: own colour x state tint, alpha x canvas groups.
    Color DrawColor(const DrawContext& context) const;
    // The rect on the renderer's canvas (y down), and whether the scale mirrors it.
    RectF RenderRect(bool* flipX = nullptr, bool* flipY = nullptr) const;

    Color color_{1, 1, 1, 1};
    Color stateTint_{1, 1, 1, 1};
    bool raycastTarget_ = true;
};

// Canvas world (y up) to the renderer's canvas (y down).
RectF WorldToRender(float x, float y, float w, float h);
Vec2 WorldToRender(Vector2 p);

} // namespace Verdalune::Engine
