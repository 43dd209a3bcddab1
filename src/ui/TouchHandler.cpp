/*
 * Plays a particle burst where the player presses. Start finds the canvas, and LateUpdate turns a
 * press of this frame into a position on it; without particles or a canvas, presses do nothing.
 */
#include "ui/TouchHandler.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/RectTransform.h"

namespace Verdalune::UI {

void TouchHandler::Start() {
    canvas = GetComponent<Engine::Canvas>();
}

void TouchHandler::LateUpdate() {
    const Engine::Pointer& pointer = Engine::Pointer::Of(gameObject().scene());
    if (!pointer.PressedThisFrame() || !touchParticles || !canvas) return;
    auto* area = dynamic_cast<Engine::RectTransform*>(&canvas->transform());
    // The conversion needs a rectangle, so a canvas with a plain transform gets no burst.
    if (!area) return;
    // Through the screen, as the pointer reports it, into the canvas's own rectangle.
    const Engine::Vector2 screen = pointer.CanvasToScreen(pointer.PressPosition());
    const auto local = Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, screen);
    if (!local) return;
    // The local point goes back through the canvas's transform, and the particles are moved before
    // they play.
    touchParticles->transform().SetPosition(area->TransformPoint(*local));
    touchParticles->Play();
}

} // namespace Verdalune::UI
