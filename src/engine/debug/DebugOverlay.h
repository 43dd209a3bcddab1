#pragma once
// A Dear ImGui overlay drawn over the game's frame, for developer panels. It owns
// its ImGui context; what it shows is a callback of the caller's, run once each
// frame the overlay is visible, making ImGui calls.
//
// In a window, SDL's events reach ImGui through the library's SDL2 platform
// backend: hand every event to HandleEvent before the game sees it; F1 shows and
// hides the overlay. Without a window (the headless renderer) it spans the
// renderer's output and takes no input.
//
// Drawing: call Draw() after the game's canvases are drawn and before the frame
// is shown (UiFrameOptions::afterDraw), or BeginFrame(), the ImGui calls, EndFrame().

#include <cstdint>
#include <functional>
#include <memory>

struct ImGuiContext;
struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace Verdalune::Engine {

class ImGuiRenderer;

class DebugOverlay {
public:
    using Panel = std::function<void()>;

    // `window` may be null (headless). Both must outlive the overlay.
    DebugOverlay(SDL_Renderer* renderer, SDL_Window* window, Panel panel);
    ~DebugOverlay();
    DebugOverlay(const DebugOverlay&) = delete;
    DebugOverlay& operator=(const DebugOverlay&) = delete;

    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }

    // Gives the event to ImGui. True when the overlay took it and the game should
    // not see it: F1, and while visible the pointer over the overlay's windows and
    // keys typed into them.
    bool HandleEvent(const SDL_Event& event);

    // One frame: nothing while hidden, else the panel drawn over the output.
    void Draw();

    // The same in steps, for callers making their own ImGui calls in between.
    // dt: seconds since the last frame (measured when not given).
    void BeginFrame(float dt = 0);
    void EndFrame();

private:
    class ContextScope;

    SDL_Renderer* renderer_;
    SDL_Window* window_;
    Panel panel_;
    ImGuiContext* context_ = nullptr;
    ImGuiContext* outside_ = nullptr; // the context current before BeginFrame, back after EndFrame
    std::unique_ptr<ImGuiRenderer> backend_;
    bool platform_ = false; // the SDL2 platform backend runs (there is a window)
    bool visible_ = false;
    bool inFrame_ = false;
    std::uint64_t lastFrame_ = 0;
};

} // namespace Verdalune::Engine
