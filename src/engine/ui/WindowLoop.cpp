#include "engine/ui/WindowLoop.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/UiFrame.h"

#include <SDL.h>

namespace Verdalune::Engine {

void FeedPointer(const std::vector<PointerEvent>& events, const Renderer& renderer) {
    for (const PointerEvent& e : events) {
        const Vector2 p = PixelToCanvas(renderer, e.pixel);
        switch (e.type) {
        case PointerEvent::Type::Down: Pointer::Press(p); break;
        case PointerEvent::Type::Up: Pointer::Release(p); break;
        case PointerEvent::Type::Move: Pointer::Move(p); break;
        case PointerEvent::Type::Wheel: Pointer::Wheel(p, e.wheel); break;
        }
    }
}

namespace {

// `pause(bool)` hands a minimise or restore on; `runFrame(dt)` runs one frame.
template <class Pause, class Frame>
void Loop(Window& window, const WindowLoopOptions& options, Pause pause, Frame runFrame) {
    std::vector<PointerEvent> events;
    Uint64 before = SDL_GetPerformanceCounter();
    for (int frame = 0; options.maxFrames <= 0 || frame < options.maxFrames; ++frame) {
        Pointer::BeginFrame();
        events.clear();
        const bool open = window.PumpEvents(events);
        FeedPointer(events, window.Renderer());
        if (auto paused = window.TakePauseChange()) pause(*paused);
        if (!open) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(now - before) / static_cast<float>(SDL_GetPerformanceFrequency());
        before = now;
        if (dt > options.maxFrameTime) dt = options.maxFrameTime;
        if (options.beforeFrame) options.beforeFrame(dt);
        runFrame(dt);
    }
}

} // namespace

void RunWindowLoop(Window& window, Scene& scene, const WindowLoopOptions& options) {
    Loop(window, options, [&](bool paused) { scene.SendApplicationPause(paused); },
         [&](float dt) { scene.RunFrame(dt); });
}

void RunWindowLoop(Window& window, SceneLoader& scenes, const WindowLoopOptions& options) {
    Loop(window, options, [&](bool paused) { scenes.SendApplicationPause(paused); },
         [&](float dt) { scenes.RunFrame(dt); });
}

} // namespace Verdalune::Engine
