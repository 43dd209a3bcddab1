#pragma once
// The window's frame loop: the window's pointer events to the active scene's
// pointer and its keys to the scene's keyboard (F11 and Alt+Enter fill the
// screen or leave it), its background and foreground changes to the pause
// hooks, Escape to the back action, and the measured frame time to the scene.
// While the window is in the background no frame runs: the loop sleeps until an
// event comes.

#include "engine/render/Window.h"

#include <functional>
#include <vector>

namespace Verdalune::Engine {

class Pointer;
class Scene;
class SceneLoader;

struct WindowLoopOptions {
    int maxFrames = 0;        // 0: until the window closes
    float maxFrameTime = 0.1f; // a stall (dragging the window) is not a jump in game time
    std::function<void(float dt)> beforeFrame;
    // The app going to the background (true) and back; unset: the scene's pause hooks.
    std::function<void(bool paused)> pause;
    // Escape or a phone's back button.
    std::function<void()> back;
    // Every other key the window reports; unset: the scene's keyboard hears it,
    // except F11 and Alt+Enter, which fill the screen or leave it.
    std::function<void(const KeyInput&)> key;
    // Asked before every frame (and while in the background): true ends the
    // loop as closing the window does.
    std::function<bool()> stop;
    // After every frame, with its frame time.
    std::function<void(float dt)> afterFrame;
};

// Draws through the window's renderer (AttachUi(scene, &window.Renderer()) first).
void RunWindowLoop(Window& window, Scene& scene, const WindowLoopOptions& options = {});
// The same over whichever scene the loader has loaded, frame by frame.
void RunWindowLoop(Window& window, SceneLoader& scenes, const WindowLoopOptions& options = {});

// Pointer events of the output (pixels) to a pointer, in canvas units.
void FeedPointer(const std::vector<PointerEvent>& events, const Renderer& renderer, Pointer& pointer);

} // namespace Verdalune::Engine
