/*
 * Encodes a Bitmap as a PNG in memory with zlib and hands the finished bytes to the file layer,
 * and reads pictures back through SDL_image. Writing goes from size check to raw rows, to one
 * deflated block, to signature and chunks, and the target path is not touched until all of that
 * has succeeded. WritePng returns the reason for a failure, while SavePng and LoadPng log it.
 */
#include "engine/render/Png.h"

#include "engine/core/Log.h"
#include "engine/render/SurfaceBitmap.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <cstdint>
#include <new>
#include <vector>

namespace Verdalune::Engine {

namespace {

// Keeps sizes within the 32-bit lengths that PNG chunks and zlib's crc32 take.
constexpr std::uint64_t MaxEncodedBytes = std::uint64_t{1} << 30;

// PNG numbers are big-endian: 258 is written as 00 00 01 02.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// A chunk is length, type, data and checksum. The length counts the data alone, while the checksum
// covers type and data, hence the remembered typeAt. The array of 5 is four letters and their
// terminator, which is not written.
void PutChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::uint8_t* data, std::size_t size) {
    PutU32(out, static_cast<std::uint32_t>(size));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    if (size > 0) out.insert(out.end(), data, data + size);
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    PutU32(out, static_cast<std::uint32_t>(crc));
}

} // namespace

IoStatus WritePng(const Bitmap& bitmap, const std::string& path) {
    if (bitmap.Empty()) return IoStatus::Fail("Cannot save an empty picture to " + path);
    const auto width = static_cast<std::uint64_t>(bitmap.width), height = static_cast<std::uint64_t>(bitmap.height);
    // Computed in 64 bits so that large sides cannot wrap. Each row costs one extra byte: a 2x2
    // picture is (2 * 4 + 1) * 2 = 18 bytes.
    if ((width * 4 + 1) * height > MaxEncodedBytes)
        return IoStatus::Fail("The picture for " + path + " is too big to save");
    // 8-bit RGBA rows without a filter, deflated for speed rather than size: a
    // screenshot or a cached picture is written while the player waits.
    std::vector<std::uint8_t> bytes;
    try {
        const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
        std::vector<std::uint8_t> raw;
        raw.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
        const auto* pixels = reinterpret_cast<const std::uint8_t*>(bitmap.pixels.data());
        for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
            // Every row must begin with its filter type; 0 means the bytes are stored as they are.
            raw.push_back(0);
            raw.insert(raw.end(), pixels + y * rowBytes, pixels + (y + 1) * rowBytes);
        }
        // zlib reads packedSize as the room available and overwrites it with the length used. From
        // then on packedSize, not packed.size(), is the length of the data.
        uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
        std::vector<std::uint8_t> packed(packedSize);
        if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK)
            return IoStatus::Fail("Cannot encode the picture for " + path);

        static constexpr std::uint8_t Signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        // The spare 64 bytes cover the framing: three chunks at 12 bytes each plus the 13-byte
        // header make 49.
        bytes.reserve(sizeof Signature + packedSize + 64);
        bytes.insert(bytes.end(), Signature, Signature + sizeof Signature);
        std::vector<std::uint8_t> header;
        PutU32(header, static_cast<std::uint32_t>(width));
        PutU32(header, static_cast<std::uint32_t>(height));
        header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter, not interlaced
        PutChunk(bytes, "IHDR", header.data(), header.size());
        PutChunk(bytes, "IDAT", packed.data(), packedSize);
        PutChunk(bytes, "IEND", nullptr, 0);
    } catch (const std::bad_alloc&) {
        return IoStatus::Fail("Cannot encode the picture for " + path + ": out of memory");
    }
    return Files::WriteAtomic(path, bytes);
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
    // Freed before the result is checked, so the surface is released whether or not the conversion
    // worked.
    SDL_FreeSurface(loaded);
    if (!out) Log::Error("Cannot convert picture " + path + ": " + SDL_GetError());
    return out;
}

} // namespace Verdalune::Engine
