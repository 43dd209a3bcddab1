/*
 * Gives graphics their shared basics: conversion from the canvas's y-up world to the renderer's
 * y-down canvas, the default hit test, and the final colour.
 */
#include "engine/ui/Graphic.h"

#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

#include <stdexcept>

namespace Verdalune::Engine {

// The rect's upper edge becomes its y: on a canvas 100 high, y 10 and height 20 give 70.
RectF WorldToRender(float x, float y, float w, float h) { return {x, Renderer::ReferenceCanvas.y - (y + h), w, h}; }

Vec2 WorldToRender(Vector2 p) { return {p.x, Renderer::ReferenceCanvas.y - p.y}; }

RectTransform& Graphic::rectTransform() const {
    auto* rt = ComponentAs<RectTransform>(&transform());
    // Thrown here so that drawing or hit-testing does not dereference null.
    if (!rt) throw std::logic_error("a graphic needs a RectTransform on " + name());
    return *rt;
}

bool Graphic::HitTest(Vector2 world) const { return rectTransform().ContainsWorldPoint(world); }

Color Graphic::DrawColor(const DrawContext& context) const {
    return {color_.r * stateTint_.r, color_.g * stateTint_.g, color_.b * stateTint_.b,
            color_.a * stateTint_.a * context.alpha};
}

RectF Graphic::RenderRect(bool* flipX, bool* flipY) const {
    const RectTransform& rt = rectTransform();
    const Rect w = rt.WorldRect();
    const Vector2 s = rt.LossyScale();
    if (flipX) *flipX = s.x < 0;
    if (flipY) *flipY = s.y < 0;
    return WorldToRender(w.x, w.y, w.width, w.height);
}

} // namespace Verdalune::Engine
