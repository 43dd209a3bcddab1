#pragma once
// The window's frame loop: events to the pointer, minimise/restore to the
// scene's pause hooks, the measured frame time to the scene.

#include "engine/render/Window.h"

#include <functional>
#include <vector>

namespace Verdalune::Engine {

class Scene;
class SceneLoader;

struct WindowLoopOptions {
    int maxFrames = 0;        // 0: until the window closes
    float maxFrameTime = 0.1f; // a stall (dragging the window) is not a jump in game time
    std::function<void(float dt)> beforeFrame;
};

// Draws through the window's renderer (AttachUi(scene, &window.Renderer()) first).
void RunWindowLoop(Window& window, Scene& scene, const WindowLoopOptions& options = {});
// The same over whichever scene the loader has loaded, frame by frame.
void RunWindowLoop(Window& window, SceneLoader& scenes, const WindowLoopOptions& options = {});

// Pointer events of the output (pixels) to the pointer, in canvas units.
void FeedPointer(const std::vector<PointerEvent>& events, const Renderer& renderer);

} // namespace Verdalune::Engine
