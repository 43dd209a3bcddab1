#include "engine/render/Png.h"

#include "engine/core/Log.h"
#include "engine/render/SurfaceBitmap.h"

#include <SDL.h>
#include <SDL_image.h>


namespace Verdalune::Engine {

bool SavePng(const Bitmap& bitmap, const std::string& path) {
    if (bitmap.Empty()) {
        Log::Error("Cannot save an empty picture to " + path);
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Rgba*>(bitmap.pixels.data()), bitmap.width, bitmap.height, 32, bitmap.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error(std::string("Cannot wrap picture: ") + SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) Log::Error("Cannot write " + path + ": " + IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

std::optional<Bitmap> LoadPng(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        Log::Error("Cannot read picture " + path + ": " + IMG_GetError());
        return std::nullopt;
    }
    auto out = BitmapFromSurface(loaded);
    SDL_FreeSurface(loaded);
    if (!out) Log::Error("Cannot convert picture " + path + ": " + SDL_GetError());
    return out;
}

} // namespace Verdalune::Engine
