/*
 * Opens one resizable window with an SDL renderer in it, keeps track of where the window sits when
 * it is not full screen, and turns SDL's event queue into the game's own input records. Opening
 * first makes sure there is a display, then picks a size and place, then makes the window, the SDL
 * renderer and the drawing renderer on top of it, in that order; closing undoes them in reverse.
 * The last windowed placement is shared state: move and size events refresh it, and leaving full
 * screen puts the window back there. After opening, the caller pumps events repeatedly, and may
 * sleep between pumps until one arrives.
 */
#include "engine/render/Window.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <numeric>
#include <string_view>

namespace Verdalune::Engine {

// Shrinks in whole steps of the reduced aspect ratio, so the shape stays exact: 1280x720 has a
// divisor of 80 and a unit of 16x9, and in 1000x1000 min(62, 111) = 62 units fit, giving 992x558.
// A size that already fits is returned as it is, never enlarged, and so is an empty or negative
// one, which would otherwise divide by zero.
Window::Size Window::FitInside(Size wanted, Size available) {
    if (wanted.width <= 0 || wanted.height <= 0) return wanted;
    if (wanted.width <= available.width && wanted.height <= available.height) return wanted;
    const int g = std::gcd(wanted.width, wanted.height);
    const int unitW = wanted.width / g, unitH = wanted.height / g;
    const int units = std::min(available.width / unitW, available.height / unitH);
    if (units >= 1) return {unitW * units, unitH * units};
    // Not even one unit fits, as with 1366x768 (unit 683x384) in 600x600. Plain scaling is used
    // then, rounded down, so the shape is only nearly kept; neither side goes below 1, even when
    // the available space is zero or negative.
    const double k = std::min(static_cast<double>(available.width) / wanted.width,
                              static_cast<double>(available.height) / wanted.height);
    return {std::max(1, static_cast<int>(wanted.width * k)), std::max(1, static_cast<int>(wanted.height * k))};
}

namespace {

// The part of the display the window may take (panels and docks left out), or nothing.
std::optional<SDL_Rect> UsableArea(SDL_Window* window) {
    // SDL gives a negative index when it cannot tell the display; that, like having no window yet,
    // falls back to display 0.
    const int display = window ? std::max(0, SDL_GetWindowDisplayIndex(window)) : 0;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return std::nullopt;
    return usable;
}

// Handles presses and releases alike, with key repeat passed on as a flag for the receiver to
// judge. Keypad digits and keypad Enter count as their main keyboard twins. Nothing comes back for
// a key the game has no use for.
std::optional<KeyInput> KeyOf(const SDL_KeyboardEvent& e) {
    std::optional<Key> key;
    switch (e.keysym.sym) {
    case SDLK_SPACE: key = Key::Space; break;
    case SDLK_w: key = Key::W; break;
    case SDLK_b: key = Key::B; break;
    case SDLK_1: case SDLK_KP_1: key = Key::Digit1; break;
    case SDLK_2: case SDLK_KP_2: key = Key::Digit2; break;
    case SDLK_3: case SDLK_KP_3: key = Key::Digit3; break;
    case SDLK_4: case SDLK_KP_4: key = Key::Digit4; break;
    case SDLK_5: case SDLK_KP_5: key = Key::Digit5; break;
    case SDLK_TAB: key = Key::Tab; break;
    case SDLK_RETURN: case SDLK_KP_ENTER: key = Key::Enter; break;
    case SDLK_F1: key = Key::F1; break;
    case SDLK_F11: key = Key::F11; break;
    default: return std::nullopt;
    }
    return KeyInput{*key, e.type == SDL_KEYDOWN, (e.keysym.mod & KMOD_SHIFT) != 0, (e.keysym.mod & KMOD_ALT) != 0,
                    e.repeat != 0};
}

} // namespace

// Decides whether a remembered placement can still be reached with the displays there are now. The
// first display that shows enough of the top edge wins; position is kept as it was and only the
// size is clamped. On a 1920 wide display at 0, a 1280 wide window at x = -1200 still shows 80 and
// is accepted, while at x = -1220 it shows 60 and is refused.
std::optional<Window::Placement> Window::Usable(Placement kept, const std::vector<Area>& displays) {
    if (kept.width <= 0 || kept.height <= 0) return std::nullopt;
    // Enough of the top edge to take hold of: a stretch this wide, this tall, on one display.
    // (In 64 bits: the kept numbers come from a file and may be anything.)
    constexpr long long grip = 64, gripHeight = 32;
    for (const Area& d : displays) {
        const long long left = std::max<long long>(kept.x, d.x);
        const long long right = std::min<long long>(static_cast<long long>(kept.x) + kept.width,
                                                    static_cast<long long>(d.x) + d.width);
        const bool topOn = kept.y >= d.y && kept.y + gripHeight <= static_cast<long long>(d.y) + d.height;
        if (!topOn || right - left < grip) continue;
        Placement usable = kept;
        // The upper bound is raised to the minimum where the display is smaller than that, because
        // std::clamp needs its low bound not to exceed its high one.
        usable.width = std::clamp(kept.width, MinimumSize.width, std::max(MinimumSize.width, d.width));
        usable.height = std::clamp(kept.height, MinimumSize.height, std::max(MinimumSize.height, d.height));
        return usable;
    }
    return std::nullopt;
}

// Gives the reason there is no display, or nothing when there is one. It starts SDL's video
// subsystem if that is not yet running, which the later window and display calls rely on.
std::optional<std::string> Window::MissingDisplay() {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return std::string("there is no display (") + SDL_GetError() + ")";
    // A driver asked for by name is accepted whatever it is, so a run without a screen can be
    // requested on purpose. Only when SDL chose by itself does ending up with a driver that shows
    // nothing count as a missing display.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked && *asked) return std::nullopt;
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view chosen = driver ? driver : "";
    if (chosen == "offscreen" || chosen == "dummy")
        return std::string("there is no display (no X11 or Wayland display was found)");
    return std::nullopt;
}

// False means the message was not shown, so the caller still has to tell it some other way.
bool Window::ShowError(const std::string& title, const std::string& message) {
    if (MissingDisplay()) return false;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height, FontLibrary& fonts,
                                     std::string* error, bool vsync, const Kept& kept) {
    // SDL's error text is read here, before the half-made window is destroyed on return and its
    // clean-up calls can change it.
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    if (auto missing = MissingDisplay()) {
        if (error) *error = "Cannot open the window: " + *missing;
        return nullptr;
    }
    // Touch is handled as touch; no synthetic mouse copies of it.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    std::unique_ptr<Window> w(new Window());
    std::vector<Area> displays;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) == 0) displays.push_back({r.x, r.y, r.w, r.h});
    }
    // A usable kept placement overrides the asked width and height. Without one, the asked size is
    // fitted to display 0, as no window exists yet to say which display it is on, and the window
    // is centred.
    const std::optional<Placement> placement = kept.placement ? Usable(*kept.placement, displays) : std::nullopt;
    Size size{width, height};
    if (placement) size = {placement->width, placement->height};
    else if (const auto usable = UsableArea(nullptr)) size = FitInside(size, {usable->w, usable->h});
    const int x = placement ? placement->x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = placement ? placement->y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    w->window_ = SDL_CreateWindow(title.c_str(), x, y, size.width, size.height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) return fail("Cannot open the window");
    // The decorations are known once the window is up: shrink it if they push it past the usable area.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (const auto usable = UsableArea(w->window_);
        !placement && usable && SDL_GetWindowBordersSize(w->window_, &top, &left, &bottom, &right) == 0) {
        // Fits the asked size afresh, not the already shrunk one. With 1280x720 asked, a usable
        // area of 1366x728 at 0,0 and a title bar of 30, the first fit changes nothing, but now
        // 698 is left in height: 77 units of 16x9 give 1232x693, placed at 67,32. SDL positions
        // the inside of the window, hence the added left and top borders.
        const Size fitted = FitInside({width, height}, {usable->w - left - right, usable->h - top - bottom});
        if (fitted != size && fitted.width > 0 && fitted.height > 0) {
            size = fitted;
            SDL_SetWindowSize(w->window_, size.width, size.height);
            SDL_SetWindowPosition(w->window_, usable->x + left + (usable->w - left - right - size.width) / 2,
                                  usable->y + top + (usable->h - top - bottom - size.height) / 2);
        }
    }
    SDL_SetWindowMinimumSize(w->window_, MinimumSize.width, MinimumSize.height);
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    // Hardware first, then the software renderer, so a machine without usable acceleration still
    // gets a picture.
    w->sdlRenderer_ = SDL_CreateRenderer(w->window_, -1, flags);
    if (!w->sdlRenderer_) w->sdlRenderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->sdlRenderer_) return fail("Cannot draw in the window");
    // Said again whichever renderer it is: the software one may take a default of its own.
    SDL_RenderSetVSync(w->sdlRenderer_, vsync ? 1 : 0);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(w->sdlRenderer_, &info);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(w->sdlRenderer_, &ow, &oh);
    Log::Info(std::string("Drawing with ") + (info.name ? info.name : "?") + " in a window of " +
              std::to_string(size.width) + "x" + std::to_string(size.height) + " (" + std::to_string(ow) + "x" +
              std::to_string(oh) + " pixels)");
    w->renderer_ = std::make_unique<SdlRenderer>(w->sdlRenderer_, fonts);
    // Making a renderer may hide and show the window again (SDL recreates it for
    // OpenGL): those are not the player sending the app away.
    // A window made again for the renderer goes back where it was kept.
    if (placement) SDL_SetWindowPosition(w->window_, x, y);
    // Flushing only drops what is already queued, so the system's pending events are pumped in
    // first. Only window events go; early key presses stay.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    // Any move and size events were just flushed, so the placement is read directly, and before
    // full screen can hide it.
    w->NoteWindowedPlacement();
    if (kept.fullScreen) w->SetFullScreen(true);
    return w;
}

// The drawing renderer goes first because it works through the SDL renderer, which in turn belongs
// to the window. Either pointer may be null when opening failed halfway.
Window::~Window() {
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
}

Window::Size Window::WindowSize() const {
    Size s;
    SDL_GetWindowSize(window_, &s.width, &s.height);
    return s;
}

// With no event to fill in, SDL leaves the arrived one in the queue for PumpEvents. Returns at the
// timeout as well.
void Window::WaitForEvents(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

// The desktop full screen flag contains this bit, so the test covers both kinds.
bool Window::FullScreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::SetFullScreen(bool on) {
    if (on == FullScreen()) return;
    // Has to come before the switch: once full screen, the window can no longer tell its windowed
    // place.
    if (on) NoteWindowedPlacement();
    // The desktop's own mode: no change of the display's resolution.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Cannot ") + (on ? "fill the screen" : "leave the full screen") + ": " +
                     SDL_GetError());
        return;
    }
    // Not every window system gives the window back its place: it goes where it was.
    if (!on && windowed_.width > 0 && windowed_.height > 0) {
        SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
}

// While full screen, maximized or minimized, the window's current bounds are not the ones to
// remember, so the last noted placement is given instead. Noting the placement in those states
// therefore just stores the same value again.
Window::Placement Window::WindowedPlacement() const {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return windowed_;
    Placement p;
    SDL_GetWindowPosition(window_, &p.x, &p.y);
    SDL_GetWindowSize(window_, &p.width, &p.height);
    return p.width > 0 && p.height > 0 ? p : windowed_;
}

void Window::NoteWindowedPlacement() { windowed_ = WindowedPlacement(); }

// Empties SDL's queue, adding to what `in` already holds without clearing it. All pointer
// positions leave here in output pixels: in a 1280x720 window with 2560x1440 pixels both scales
// are 2, and a click at 100,50 is reported at 200,100.
void Window::PumpEvents(WindowInput& in) {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(sdlRenderer_, &ow, &oh);
    // Mouse positions come in screen coordinates; the output may have more pixels (high density).
    const float sx = static_cast<float>(ow) / static_cast<float>(std::max(1, ww));
    const float sy = static_cast<float>(oh) / static_cast<float>(std::max(1, wh));
    auto& out = in.pointer;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The filter sees each event first, closing included; one it takes goes no further.
        if (filter_ && filter_(e)) continue;
        switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: in.closed = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE: in.closed = true; break;
            case SDL_WINDOWEVENT_MINIMIZED:
            // Changes are listed in order rather than kept as one flag, so going away and coming
            // back within one pump are both seen. The same value can come twice running, as the
            // background and foreground events below arrive in pairs.
            case SDL_WINDOWEVENT_HIDDEN: in.pauseChanges.push_back(true); break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN: in.pauseChanges.push_back(false); break;
            case SDL_WINDOWEVENT_MOVED:
            case SDL_WINDOWEVENT_SIZE_CHANGED: NoteWindowedPlacement(); break;
            default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: in.pauseChanges.push_back(true); break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND: in.pauseChanges.push_back(false); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Escape and the Back key count once per press and never reach the key list; holding
            // one down does not go back repeatedly.
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                if (e.type == SDL_KEYDOWN && !e.key.repeat) ++in.backPresses;
            } else if (const auto key = KeyOf(e.key)) {
                in.keys.push_back(*key);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events made from touch are dropped, since the finger events below already
            // report the same tap.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
            out.push_back({mouseDown_ ? PointerEvent::Type::Down : PointerEvent::Type::Up,
                           {static_cast<float>(e.button.x) * sx, static_cast<float>(e.button.y) * sy}});
            break;
        case SDL_MOUSEWHEEL: {
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            // A flipped wheel reports its turn with the opposite sign, so it is turned back: -1.5
            // becomes 1.5. Fractions of a notch are kept.
            const float notches = e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
            out.push_back({PointerEvent::Type::Wheel, {static_cast<float>(mx) * sx, static_cast<float>(my) * sy},
                           notches});
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            out.push_back({PointerEvent::Type::Move,
                           {static_cast<float>(e.motion.x) * sx, static_cast<float>(e.motion.y) * sy}});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const PointerEvent::Type t = e.type == SDL_FINGERDOWN ? PointerEvent::Type::Down
                                         : e.type == SDL_FINGERUP ? PointerEvent::Type::Up
                                                                  : PointerEvent::Type::Move;
            // Further fingers are ignored while the first is down.
            if (t == PointerEvent::Type::Down) {
                // One finger is followed at a time, -1 meaning none. A second finger's moves and
                // release fail the id check, and it does not take over when the first lifts: it
                // has to be put down again.
                if (finger_ != -1) break;
                finger_ = static_cast<long long>(e.tfinger.fingerId);
            } else if (static_cast<long long>(e.tfinger.fingerId) != finger_) {
                break;
            }
            if (t == PointerEvent::Type::Up) finger_ = -1;
            // Finger positions come as fractions of the window, so they are scaled by the output
            // size itself: 0.5 across 1920 pixels is 960.
            out.push_back({t, {e.tfinger.x * static_cast<float>(ow), e.tfinger.y * static_cast<float>(oh)}});
            break;
        }
        default: break;
        }
    }
}

} // namespace Verdalune::Engine
