#pragma once
// The game's window: portrait, resizable (the canvas keeps its aspect inside
// it, letterboxed), drawn at the display's full pixel density, mouse and touch
// reported as one pointer in output pixels, the keys the game knows reported as
// they go down and up. It opens at the size asked for where the display has
// room, else at the largest size of that aspect that fits the display's usable
// area with the window's decorations; or where it was last (a placement kept
// by the caller), when that is still on a display. It can fill the screen.

#include "engine/core/Key.h"
#include "engine/render/Geometry.h"
#include "engine/render/SdlRenderer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace Verdalune::Engine {

struct PointerEvent {
    enum class Type { Down, Up, Move, Wheel };
    Type type = Type::Move;
    Vec2 pixel; // in renderer output pixels
    float wheel = 0; // Wheel: notches, positive away from the player
};

// What the window heard since it was last asked.
struct WindowInput {
    std::vector<PointerEvent> pointer;
    // In order: true when it went to the background (minimised, hidden, the
    // system's background events), false when it came back.
    std::vector<bool> pauseChanges;
    int backPresses = 0; // Escape, or a phone's back button
    std::vector<KeyInput> keys; // the other keys the game knows, in order
    bool closed = false; // the player closed it (or the system ends the app)
};

// Where the window is and how large, in screen coordinates, while it does not fill the screen.
struct WindowPlacement {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const WindowPlacement&) const = default;
};
// What a window keeps from one run to the next.
struct KeptWindow {
    std::optional<WindowPlacement> placement;
    bool fullScreen = false;
};

class Window {
public:
    struct Size {
        int width = 0, height = 0;
        bool operator==(const Size&) const = default;
    };
    // The largest size of the aspect of `wanted`, no larger than it, that fits
    // in `available`; exact in the aspect's whole units where any fit (9:16 for 540x960).
    static Size FitInside(Size wanted, Size available);

    using Placement = WindowPlacement;
    struct Area {
        int x = 0, y = 0, width = 0, height = 0;
    };
    static constexpr Size MinimumSize{180, 320};
    // A placement kept from an earlier run, as it may be used on these displays'
    // usable areas: its size no smaller than the minimum and no larger than the
    // display its top edge is on; nothing when too little of its top edge (where
    // one takes hold of it) is on any display.
    static std::optional<Placement> Usable(Placement kept, const std::vector<Area>& displays);

    // Why no window can be shown here, or none. Without a display the video
    // system falls back on drivers that draw nowhere (offscreen, dummy), where a
    // window would run unseen and never be closed; they count only when asked
    // for by name (SDL_VIDEODRIVER), as tests do.
    static std::optional<std::string> MissingDisplay();
    // A message box for the player (an error), when there is a display; false
    // when it could not be shown. Blocks until it is dismissed.
    static bool ShowError(const std::string& title, const std::string& message);

    // Nothing, with the reason in `error`, when there is no display. Words are
    // drawn with `fonts`, which must outlive the window.
    using Kept = KeptWindow;
    // `kept`: where it was last (used when it still fits a display), and whether it filled the screen.
    static std::unique_ptr<Window> Open(const std::string& title, int width, int height, FontLibrary& fonts,
                                        std::string* error, bool vsync = true, const Kept& kept = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SdlRenderer& Renderer() { return *renderer_; }
    SDL_Window* Native() const { return window_; }
    // The window's size in screen coordinates (the output may have more pixels).
    Size WindowSize() const;
    // Where it is when it does not fill the screen (while it does, or is maximised
    // or minimised: where it was before).
    Placement WindowedPlacement() const;
    bool FullScreen() const;
    void SetFullScreen(bool on);

    // Sees each of the window's events before the game: an event it answers true
    // for is taken (a debug overlay's click or key) and the game never hears of it.
    using EventFilter = std::function<bool(const SDL_Event&)>;
    void SetEventFilter(EventFilter filter) { filter_ = std::move(filter); }

    // Drains the window's events into `in` (added to what it holds), the filter's first.
    void PumpEvents(WindowInput& in);
    // Sleeps until an event arrives or `milliseconds` pass (a window in the background).
    void WaitForEvents(int milliseconds);

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    struct SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    EventFilter filter_;
    void NoteWindowedPlacement();

    Placement windowed_;
    bool mouseDown_ = false;
    long long finger_ = -1; // the one finger followed as the pointer
};

} // namespace Verdalune::Engine
