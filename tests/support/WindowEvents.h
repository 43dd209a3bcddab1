#pragma once
// Window tests: events built as the window system sends them, and the pixels
// two frames differ by.
#include "engine/assets/Bitmap.h"

#include <SDL.h>
#include <algorithm>
#include <cstddef>

namespace Verdalune::Testing {

inline SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, SDL_Window* window = nullptr, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    if (window) e.key.windowID = SDL_GetWindowID(window);
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    e.key.repeat = repeat ? 1 : 0;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// A left button going down or up at (x, y), window units.
inline SDL_Event MouseButtonEvent(Uint32 type, SDL_Window* window, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Pixels that differ between two frames inside [x0, x1) x [y0, y1), clamped to the picture.
inline std::size_t DifferentPixels(const Engine::Bitmap& a, const Engine::Bitmap& b, int x0, int y0, int x1,
                                   int y1) {
    std::size_t n = 0;
    for (int y = std::max(0, y0); y < std::min({a.height, b.height, y1}); ++y)
        for (int x = std::max(0, x0); x < std::min({a.width, b.width, x1}); ++x)
            if (!(a.At(x, y) == b.At(x, y))) ++n;
    return n;
}

} // namespace Verdalune::Testing
