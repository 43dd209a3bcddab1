#include "engine/ui/UiFrame.h"

#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Pointer.h"

namespace Verdalune::Engine {

void AttachUi(Scene& scene, Renderer* renderer, UiFrameOptions options) {
    scene.SetInputStep([renderer] {
        if (renderer) Pointer::SetScreenMapping(renderer->Scale(), renderer->Offset(), renderer->OutputSize().y);
        Canvas::DispatchPointer();
    });
    if (!renderer) {
        scene.SetDrawStep({});
        return;
    }
    scene.SetDrawStep([renderer, options = std::move(options)] {
        renderer->BeginFrame(options.background);
        Canvas::DrawAll(*renderer);
        if (options.afterDraw) options.afterDraw(*renderer);
        renderer->EndFrame();
    });
}

Vector2 PixelToCanvas(const Renderer& renderer, Vec2 pixel) {
    const Vec2 c = renderer.ToCanvas(pixel);
    return {c.x, Renderer::ReferenceCanvas.y - c.y};
}

} // namespace Verdalune::Engine
