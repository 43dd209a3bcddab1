#include "engine/render/Png.h"

#include "engine/core/Log.h"
#include "engine/render/SurfaceBitmap.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace Verdalune::Engine {

namespace {

// An SDL stream that keeps what is written in memory: the picture is encoded
// whole before any of it reaches the disk.
struct MemorySink {
    std::vector<std::uint8_t> bytes;
    std::size_t position = 0;
    bool failed = false;
};

constexpr std::size_t MaxEncodedBytes = std::size_t{1} << 30;

MemorySink& SinkOf(SDL_RWops* rw) { return *static_cast<MemorySink*>(rw->hidden.unknown.data1); }

Sint64 SDLCALL SinkSize(SDL_RWops* rw) { return static_cast<Sint64>(SinkOf(rw).bytes.size()); }

Sint64 SDLCALL SinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    MemorySink& sink = SinkOf(rw);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? static_cast<Sint64>(sink.position)
                                                : static_cast<Sint64>(sink.bytes.size());
    const Sint64 to = base + offset;
    if (to < 0 || static_cast<std::uint64_t>(to) > MaxEncodedBytes) return SDL_SetError("Seek out of range");
    sink.position = static_cast<std::size_t>(to);
    return to;
}

std::size_t SDLCALL SinkRead(SDL_RWops*, void*, std::size_t, std::size_t) { return 0; }

std::size_t SDLCALL SinkWrite(SDL_RWops* rw, const void* data, std::size_t size, std::size_t count) {
    MemorySink& sink = SinkOf(rw);
    if (size == 0 || count == 0) return 0;
    if (count > (MaxEncodedBytes - sink.position) / size) {
        sink.failed = true;
        return 0;
    }
    const std::size_t n = size * count;
    try {
        if (sink.position + n > sink.bytes.size()) sink.bytes.resize(sink.position + n);
    } catch (const std::bad_alloc&) {
        sink.failed = true;
        return 0;
    }
    std::memcpy(sink.bytes.data() + sink.position, data, n);
    sink.position += n;
    return count;
}

int SDLCALL SinkClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

} // namespace

IoStatus WritePng(const Bitmap& bitmap, const std::string& path) {
    if (bitmap.Empty()) return IoStatus::Fail("Cannot save an empty picture to " + path);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Rgba*>(bitmap.pixels.data()), bitmap.width, bitmap.height, 32, bitmap.width * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!surface) return IoStatus::Fail(std::string("Cannot wrap picture: ") + SDL_GetError());
    MemorySink sink;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        SDL_FreeSurface(surface);
        return IoStatus::Fail(std::string("Cannot encode a picture for ") + path + ": " + SDL_GetError());
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &sink;
    rw->size = SinkSize;
    rw->seek = SinkSeek;
    rw->read = SinkRead;
    rw->write = SinkWrite;
    rw->close = SinkClose;
    const bool encoded = IMG_SavePNG_RW(surface, rw, 0) == 0 && !sink.failed && !sink.bytes.empty();
    SDL_RWclose(rw);
    SDL_FreeSurface(surface);
    if (!encoded) return IoStatus::Fail("Cannot encode the picture for " + path + ": " + IMG_GetError());
    return Files::WriteAtomic(path, sink.bytes);
}

bool SavePng(const Bitmap& bitmap, const std::string& path) {
    const IoStatus written = WritePng(bitmap, path);
    if (!written) Log::Error(written.error());
    return written.ok();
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
