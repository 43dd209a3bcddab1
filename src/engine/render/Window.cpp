#include "engine/render/Window.h"

#include "engine/core/Log.h"

#include <SDL.h>

namespace Verdalune::Engine {

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height, FontLibrary& fonts,
                                     std::string* error, bool vsync) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("Cannot start video");
    // Touch is handled as touch; no synthetic mouse copies of it.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    std::unique_ptr<Window> w(new Window());
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) return fail("Cannot open the window");
    SDL_SetWindowMinimumSize(w->window_, 180, 320);
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    w->sdlRenderer_ = SDL_CreateRenderer(w->window_, -1, flags);
    if (!w->sdlRenderer_) w->sdlRenderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->sdlRenderer_) return fail("Cannot draw in the window");
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(w->sdlRenderer_, &info);
    Log::Info(std::string("Drawing with ") + (info.name ? info.name : "?"));
    w->renderer_ = std::make_unique<SdlRenderer>(w->sdlRenderer_, fonts);
    return w;
}

Window::~Window() {
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
}

bool Window::PumpEvents(std::vector<PointerEvent>& out) {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(sdlRenderer_, &ow, &oh);
    const float sx = static_cast<float>(ow) / static_cast<float>(std::max(1, ww));
    const float sy = static_cast<float>(oh) / static_cast<float>(std::max(1, wh));
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: open = false; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) pauseChange_ = true;
            else if (e.window.event == SDL_WINDOWEVENT_RESTORED) pauseChange_ = false;
            break;
        case SDL_APP_WILLENTERBACKGROUND: pauseChange_ = true; break;
        case SDL_APP_DIDENTERFOREGROUND: pauseChange_ = false; break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
            out.push_back({mouseDown_ ? PointerEvent::Type::Down : PointerEvent::Type::Up,
                           {static_cast<float>(e.button.x) * sx, static_cast<float>(e.button.y) * sy}});
            break;
        case SDL_MOUSEWHEEL: {
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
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
                if (finger_ != -1) break;
                finger_ = static_cast<long long>(e.tfinger.fingerId);
            } else if (static_cast<long long>(e.tfinger.fingerId) != finger_) {
                break;
            }
            if (t == PointerEvent::Type::Up) finger_ = -1;
            out.push_back({t, {e.tfinger.x * static_cast<float>(ow), e.tfinger.y * static_cast<float>(oh)}});
            break;
        }
        default: break;
        }
    }
    return open;
}

std::optional<bool> Window::TakePauseChange() {
    auto c = pauseChange_;
    pauseChange_.reset();
    return c;
}

} // namespace Verdalune::Engine
