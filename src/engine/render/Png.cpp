/*
 * Encodes a Bitmap as a PNG held in memory, then passes the finished bytes to the file layer, and
 * reads picture files back through SDL_image. WritePng appends signature, header, data and end
 * chunks to one growing buffer; the small chunks go through PutChunk, while the data chunk is
 * built in place because its length is unknown until zlib has finished. SavePng adds logging to
 * WritePng. LoadPng shares nothing with that path and goes through an SDL surface instead.
 */
#include "engine/render/Png.h"

#include "engine/core/Log.h"
#include "engine/render/SurfaceBitmap.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

namespace Verdalune::Engine {

namespace {

// Measured on the raw rows before packing. Staying at or below 1 GiB also keeps the casts to
// zlib's 32-bit uInt and the four-byte chunk length in range.
constexpr std::uint64_t MaxEncodedBytes = std::uint64_t{1} << 30;

// Appends the most significant byte first, the order PNG demands: 258 becomes 0, 0, 1, 2.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The array of five is four letters plus the terminator, which is not written. The checksum covers
// the letters and the data but not the length, so it starts at typeAt.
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
    // The 1 is the filter byte in front of each row: a 1080x1920 picture counts (4320 + 1) * 1920
    // = 8,296,320 bytes.
    if ((width * 4 + 1) * height > MaxEncodedBytes)
        return IoStatus::Fail("The picture for " + path + " is too big to save");
    // 8-bit RGBA rows without a filter, deflated for speed rather than size: a
    // screenshot or a cached picture is written while the player waits. The
    // rows are deflated one by one straight into the file's bytes: a big
    // picture is not held twice more (raw and packed) on the way.
    std::vector<std::uint8_t> bytes;
    try {
        static constexpr std::uint8_t Signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        bytes.insert(bytes.end(), Signature, Signature + sizeof Signature);
        std::vector<std::uint8_t> header;
        PutU32(header, static_cast<std::uint32_t>(width));
        PutU32(header, static_cast<std::uint32_t>(height));
        header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter, not interlaced
        PutChunk(bytes, "IHDR", header.data(), header.size());

        // The data chunk: its length is filled in once the rows are deflated.
        const std::size_t lengthAt = bytes.size();
        PutU32(bytes, 0);
        const std::size_t typeAt = bytes.size();
        bytes.insert(bytes.end(), {'I', 'D', 'A', 'T'});
        z_stream z{};
        if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) return IoStatus::Fail("Cannot encode the picture for " + path);
        // Declared only after deflateInit succeeded, so deflateEnd runs once on each way out: the
        // early returns, bad_alloc and the normal end.
        struct End {
            z_stream& z;
            ~End() { deflateEnd(&z); }
        } end{z};
        const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
        const auto* pixels = reinterpret_cast<const std::uint8_t*>(bitmap.pixels.data());
        // Deflates `n` bytes at `in` onto the end of `bytes`, growing it as needed.
        const auto feed = [&](const std::uint8_t* in, std::size_t n, int flush) {
            z.next_in = const_cast<Bytef*>(in);
            z.avail_in = static_cast<uInt>(n);
            for (;;) {
                // The buffer is grown by a generous guess and cut back to what deflate really
                // wrote. The resize may move the bytes, so next_out is set afresh on each pass.
                const std::size_t room = std::max<std::size_t>(deflateBound(&z, static_cast<uLong>(n)), 4096);
                const std::size_t at = bytes.size();
                bytes.resize(at + room);
                z.next_out = bytes.data() + at;
                z.avail_out = static_cast<uInt>(room);
                const int r = deflate(&z, flush);
                bytes.resize(at + room - z.avail_out);
                if (r == Z_STREAM_ERROR) return false;
                // When finishing, zlib must report the end of the stream. Otherwise a row is done
                // once its input is used up with output room to spare; a full output buffer may
                // mean more is waiting, so the loop goes round again.
                if (flush == Z_FINISH ? r == Z_STREAM_END : z.avail_in == 0 && z.avail_out != 0) return true;
            }
        };
        static constexpr std::uint8_t NoFilter = 0;
        for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y)
            if (!feed(&NoFilter, 1, Z_NO_FLUSH) || !feed(pixels + y * rowBytes, rowBytes, Z_NO_FLUSH))
                return IoStatus::Fail("Cannot encode the picture for " + path);
        if (!feed(nullptr, 0, Z_FINISH)) return IoStatus::Fail("Cannot encode the picture for " + path);
        // The four type letters are not part of a chunk's length. The checksum below does not
        // cover the length either, but it must wait until the last row is flushed.
        const std::size_t dataBytes = bytes.size() - typeAt - 4;
        for (int k = 0; k < 4; ++k)
            bytes[lengthAt + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(dataBytes >> (24 - 8 * k));
        const uLong crc = crc32(0L, bytes.data() + typeAt, static_cast<uInt>(bytes.size() - typeAt));
        PutU32(bytes, static_cast<std::uint32_t>(crc));
        PutChunk(bytes, "IEND", nullptr, 0);
    } catch (const std::bad_alloc&) {
        return IoStatus::Fail("Cannot encode the picture for " + path + ": out of memory");
    }
    // Nothing has touched the path until here, so a failure while encoding leaves an existing file
    // as it was.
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
    // The bitmap is built from the surface before it is freed, and the surface is freed whether or
    // not the conversion worked.
    auto out = BitmapFromSurface(loaded);
    SDL_FreeSurface(loaded);
    if (!out) Log::Error("Cannot convert picture " + path + ": " + SDL_GetError());
    return out;
}

} // namespace Verdalune::Engine
