/*
 * Runs the frame loop for one scene or for whichever scene a loader has active. Each pass drains
 * the window's events once, hands them to pointer, keyboard, pause and back handlers, checks
 * whether to stop, and then either sleeps in the background or runs one timed frame. Both public
 * entry points share the template and differ only in how they find the scene, pass on a pause and
 * run the frame.
 */
#include "engine/ui/WindowLoop.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/ui/Keyboard.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/UiFrame.h"

#include <SDL.h>

namespace Verdalune::Engine {

// Events are replayed in list order, so a press and a release that arrive within one frame both
// reach the pointer.
void FeedPointer(const std::vector<PointerEvent>& events, const Renderer& renderer, Pointer& pointer) {
    for (const PointerEvent& e : events) {
        const Vector2 p = PixelToCanvas(renderer, e.pixel);
        switch (e.type) {
        case PointerEvent::Type::Down: pointer.Press(p); break;
        case PointerEvent::Type::Up: pointer.Release(p); break;
        case PointerEvent::Type::Move: pointer.Move(p); break;
        case PointerEvent::Type::Wheel: pointer.Wheel(p, e.wheel); break;
        }
    }
}

namespace {

// How long a window in the background sleeps between looks at its events.
constexpr int kBackgroundWaitMs = 250;

// `scene()` is the scene of the coming frame (or null); `pause(bool)` hands a
// background change on; `runFrame(dt)` runs one frame.
template <class SceneOf, class Pause, class Frame>
void Loop(Window& window, const WindowLoopOptions& options, SceneOf scene, Pause pause, Frame runFrame) {
    WindowInput input;
    bool background = false;
    Uint64 before = SDL_GetPerformanceCounter();
    // The counter grows only after a frame has run, so passes spent in the background don't use up
    // maxFrames.
    for (int frame = 0; options.maxFrames <= 0 || frame < options.maxFrames;) {
        input = WindowInput{};
        window.PumpEvents(input);
        // Asked again on every pass because the active scene may change between frames; while it
        // is null, pointer events are dropped.
        Scene* active = scene();
        if (active) {
            Pointer& pointer = Pointer::Of(*active);
            pointer.BeginFrame();
            FeedPointer(input.pointer, window.Renderer(), pointer);
            Keyboard::Of(*active).BeginFrame();
        }
        for (const KeyInput& key : input.keys) {
            if (options.key) {
                options.key(key);
            } else if (key.key == Key::F11 || (key.key == Key::Enter && key.alt)) {
                // Key repeats are ignored, or holding F11 would keep flipping the window in and
                // out of full screen.
                if (key.down && !key.repeat) window.SetFullScreen(!window.FullScreen());
            } else if (active) {
                Keyboard::Of(*active).Feed(key);
            }
        }
        for (bool paused : input.pauseChanges) {
            // Only real changes are handed on, in order: from the foreground, true, true, false
            // gives one pause and one resume.
            if (paused == background) continue;
            background = paused;
            options.pause ? options.pause(paused) : pause(paused);
        }
        if (options.back)
            for (int i = 0; i < input.backPresses; ++i) options.back();
        if (input.closed || (options.stop && options.stop())) break;
        if (background) {
            window.WaitForEvents(kBackgroundWaitMs);
            // Restarting the clock here keeps the time spent in the background out of the first
            // frame after the return.
            before = SDL_GetPerformanceCounter();
            continue;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(now - before) / static_cast<float>(SDL_GetPerformanceFrequency());
        before = now;
        // With the default limit of 0.1, a two-second stall reaches the hooks and the scene as 0.1
        // seconds.
        if (dt > options.maxFrameTime) dt = options.maxFrameTime;
        if (options.beforeFrame) options.beforeFrame(dt);
        runFrame(dt);
        if (options.afterFrame) options.afterFrame(dt);
        ++frame;
    }
}

} // namespace

void RunWindowLoop(Window& window, Scene& scene, const WindowLoopOptions& options) {
    Loop(
        window, options, [&scene] { return &scene; }, [&](bool paused) { scene.SendApplicationPause(paused); },
        [&](float dt) { scene.RunFrame(dt); });
}

void RunWindowLoop(Window& window, SceneLoader& scenes, const WindowLoopOptions& options) {
    Loop(
        window, options, [&scenes] { return scenes.ActiveScene(); },
        [&](bool paused) { scenes.SendApplicationPause(paused); }, [&](float dt) { scenes.RunFrame(dt); });
}

} // namespace Verdalune::Engine
