/*
 * Copies an SDL surface into a packed RGBA bitmap, going through a temporary converted surface
 * that is freed before returning.
 */
#include "engine/render/SurfaceBitmap.h"

#include <SDL.h>

#include <cstring>

namespace Verdalune::Engine {

std::optional<Bitmap> BitmapFromSurface(SDL_Surface* surface) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return std::nullopt;
    Bitmap out(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Rows go one by one because the surface's pitch may exceed width * 4 bytes.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&out.pixels[static_cast<std::size_t>(y) * out.width],
                    static_cast<const Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

} // namespace Verdalune::Engine
