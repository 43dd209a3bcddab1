#pragma once
// Plugs the interface into a scene's frame: the pointer's events reach the
// widgets at the input step, and every canvas is drawn at the draw step.

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/render/Geometry.h"

#include <functional>

namespace Verdalune::Engine {

class Scene;
class Renderer;

struct UiFrameOptions {
    Color background{0.06f, 0.12f, 0.09f, 1};
    // Runs after the canvases are drawn, before the frame is shown (screenshots, overlays).
    std::function<void(Renderer&)> afterDraw;
    // Whether this frame is drawn (unset: every frame). A frame not drawn still
    // lays its canvases out and sets the widgets' looks, as drawing does.
    std::function<bool()> drawThisFrame;
};

// The renderer may be null (input only, as in tests).
void AttachUi(Scene& scene, Renderer* renderer, UiFrameOptions options = {});

// A point of the renderer's output (pixels, y down) on the canvas (world units, y up).
Vector2 PixelToCanvas(const Renderer& renderer, Vec2 pixel);

} // namespace Verdalune::Engine
