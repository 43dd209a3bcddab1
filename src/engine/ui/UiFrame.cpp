/*
 * Installs two callbacks on the scene, one run at its input step and one at its draw step. Both
 * keep the scene by reference and the renderer by pointer, so the renderer must outlive them.
 */
#include "engine/ui/UiFrame.h"

#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Pointer.h"

namespace Verdalune::Engine {

void AttachUi(Scene& scene, Renderer* renderer, UiFrameOptions options) {
    scene.SetInputStep([&scene, renderer] {
        // Set anew at each input step, before dispatch, so hits follow the renderer's current
        // scale and offset.
        if (renderer)
            Pointer::Of(scene).SetScreenMapping(renderer->Scale(), renderer->Offset(), renderer->OutputSize().y);
        Canvas::DispatchPointer(scene);
    });
    if (!renderer) {
        scene.SetDrawStep({});
        return;
    }
    scene.SetDrawStep([&scene, renderer, options = std::move(options)] {
        if (options.drawThisFrame && !options.drawThisFrame()) {
            Canvas::LayoutAll(scene);
            return;
        }
        renderer->BeginFrame(options.background);
        Canvas::DrawAll(scene, *renderer);
        if (options.afterDraw) options.afterDraw(*renderer);
        renderer->EndFrame();
    });
}

Vector2 PixelToCanvas(const Renderer& renderer, Vec2 pixel) {
    const Vec2 c = renderer.ToCanvas(pixel);
    // Flips y: on a canvas 1000 high, 200 from the top becomes 800 from the bottom.
    return {c.x, Renderer::ReferenceCanvas.y - c.y};
}

} // namespace Verdalune::Engine
