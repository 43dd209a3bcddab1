#pragma once
// The game's window: portrait, resizable (the canvas keeps its aspect inside
// it), mouse and touch reported as one pointer in output pixels.

#include "engine/render/Geometry.h"
#include "engine/render/SdlRenderer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;

namespace Verdalune::Engine {

struct PointerEvent {
    enum class Type { Down, Up, Move, Wheel };
    Type type = Type::Move;
    Vec2 pixel; // in renderer output pixels
    float wheel = 0; // Wheel: notches, positive away from the player
};

class Window {
public:
    // Nothing, with the reason in `error`, when there is no display. Words are
    // drawn with `fonts`, which must outlive the window.
    static std::unique_ptr<Window> Open(const std::string& title, int width, int height, FontLibrary& fonts,
                                        std::string* error, bool vsync = true);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SdlRenderer& Renderer() { return *renderer_; }
    // Drains the window's events; false once the player closed the window.
    bool PumpEvents(std::vector<PointerEvent>& out);
    // Application focus changes (paused when hidden or minimised).
    std::optional<bool> TakePauseChange();

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    struct SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::optional<bool> pauseChange_;
    bool mouseDown_ = false;
    long long finger_ = -1; // the one finger followed as the pointer
};

} // namespace Verdalune::Engine
