#pragma once
// SDL surfaces as pictures, for the render code that has SDL at hand.

#include "engine/assets/Bitmap.h"

#include <optional>

struct SDL_Surface;

namespace Verdalune::Engine {

// The surface's pixels as straight RGBA, whatever its own format; nothing when
// it cannot be converted (SDL_GetError says why).
std::optional<Bitmap> BitmapFromSurface(SDL_Surface* surface);

} // namespace Verdalune::Engine
