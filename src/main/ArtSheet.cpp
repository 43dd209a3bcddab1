/*
 * Draws the registered pictures onto one PNG contact sheet per group and writes the registered
 * sounds as WAV files into the same directory. RunArtSheet goes over each group twice: first to
 * make each picture, note its size and keep a shrunk copy, then to lay out the cells, whose size
 * depends on the largest picture. Sprite and clip pointers are used only until the next
 * ClearCache, so whatever is needed later is copied first. The first failed write ends the run
 * with 1 and leaves the files already written.
 */
#include "ArtSheet.h"


#include "app/OwnFiles.h"
#include "art/ArtKit.h"
#include "art/GameArt.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/io/DataDirectory.h"
#include "engine/render/GlyphRaster.h"
#include "engine/render/Png.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Verdalune {

namespace {

using Engine::Bitmap;

// A lone picture has an empty `name`, and its `atlas` is then its whole path.
struct Entry {
    std::string atlas, name;
};

// Pictures are grouped by atlas; lone pictures by the folder of their path.
std::string GroupOf(const Entry& e) {
    if (!e.name.empty()) return e.atlas;
    // A lone picture "a/b/c" falls into group "a/b"; one without a slash goes to "pictures".
    const auto slash = e.atlas.rfind('/');
    return slash == std::string::npos ? "pictures" : e.atlas.substr(0, slash);
}

std::string FileNameOf(std::string group) {
    // The cast matters because isalnum is undefined for negative char values. A group "a/b" gives
    // "a_b.png", so a slash cannot lead into a subfolder.
    for (char& c : group)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') c = '_';
    return group + ".png";
}

// Draws `src` over `dst` by its alpha, with its top left corner at (ox, oy); pixels beyond the
// edges of `dst` are skipped. With source 200, alpha 128 and destination 50, the result is
// (200*128 + 50*127) / 255 = 125.
void Blit(Bitmap& dst, const Bitmap& src, int ox, int oy) {
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            const int dx = ox + x, dy = oy + y;
            if (dx < 0 || dy < 0 || dx >= dst.width || dy >= dst.height) continue;
            const auto& s = src.At(x, y);
            auto& d = dst.At(dx, dy);
            const int a = s.a;
            d.r = static_cast<std::uint8_t>((s.r * a + d.r * (255 - a)) / 255);
            d.g = static_cast<std::uint8_t>((s.g * a + d.g * (255 - a)) / 255);
            d.b = static_cast<std::uint8_t>((s.b * a + d.b * (255 - a)) / 255);
            d.a = 255;
        }
}

// 16-bit PCM WAV, for listening to the sounds and checking their levels. Made in
// memory, then written as every file of ours is (whole, or not at all).
Engine::IoStatus SaveWav(const Engine::AudioClip& clip, const std::string& path) {
    std::vector<std::uint8_t> out;
    const auto text = [&](std::string_view t) { out.insert(out.end(), t.begin(), t.end()); };
    // WAV numbers are little-endian, so the low byte goes first whatever the machine's own byte
    // order.
    const auto u32 = [&](std::uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    const auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    const auto bytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    out.reserve(44 + bytes);
    text("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 bytes of header less 8 is 36, plus the
    // samples.
    u32(36 + bytes);
    text("WAVEfmt ");
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(clip.channels));
    u32(static_cast<std::uint32_t>(clip.sampleRate));
    // Bytes a second, then bytes per frame over all channels: 44100 Hz in mono gives 88200 and 2.
    u32(static_cast<std::uint32_t>(clip.sampleRate * clip.channels * 2));
    u16(static_cast<std::uint16_t>(clip.channels * 2));
    u16(16);
    text("data");
    u32(bytes);
    for (std::int16_t s : clip.samples) u16(static_cast<std::uint16_t>(s));
    return Engine::Files::WriteAtomic(path, out);
}

} // namespace

int RunArtSheet(const CommandLine& line) {
    const std::filesystem::path dir(line.artSheetDir);
    // Checked before anything is created, so a refused directory leaves nothing behind.
    if (auto own = App::RefuseOwnFile(Engine::DataDirectory::Resolve(std::nullopt), dir)) {
        std::fprintf(stderr, "verdalune: %s\n", own->c_str());
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // create_directories also returns false for a directory that already exists, so the error code
    // and is_directory decide instead.
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        std::fprintf(stderr, "verdalune: cannot create the directory %s\n", dir.string().c_str());
        return 1;
    }

    auto raster = std::make_shared<Engine::GlyphRaster>();
    Engine::AssetStore store;
    Art::RegisterGameArt(store, raster);

    std::map<std::string, std::vector<Entry>> groups;
    for (const auto& [atlas, name] : store.SpriteNames()) {
        Entry e{atlas, name};
        groups[GroupOf(e)].push_back(e);
    }

    // Each picture is made, shrunk as far as its own size allows and let go at
    // once: held whole, the scenes alone took over a hundred megabytes.
    struct Shown {
        int width = 0, height = 0; // the picture's own size
        double scale = 1;          // what `picture` was shrunk by
        Bitmap picture;
    };
    // A side never falls below one pixel, so a very thin picture still shows; a scale of 1 returns
    // a plain copy.
    const auto shrink = [](const Bitmap& b, double scale) {
        const int w = std::max(1, static_cast<int>(b.width * scale)), h = std::max(1, static_cast<int>(b.height * scale));
        return scale < 1.0 ? Engine::ResizeBitmap(b, w, h) : b;
    };
    int written = 0;
    for (const auto& [group, entries] : groups) {
        // Cell size from the largest picture of the group, capped for big scenes.
        int maxW = 0, maxH = 0;
        // A slot stays empty when the store gives no picture; its cell is still drawn, with the
        // label alone.
        std::vector<std::optional<Shown>> shown(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (const Bitmap* b = store.GetSprite(entries[i].atlas, entries[i].name)) {
                maxW = std::max(maxW, b->width);
                maxH = std::max(maxH, b->height);
                const double own = std::min(1.0, 320.0 / std::max(1, b->width));
                shown[i] = Shown{b->width, b->height, own, shrink(*b, own)};
            }
            store.ClearCache();
        }
        // The widest picture sets one scale for the whole group, so relative sizes stay true.
        // Widths 1280 and 200 give 0.25, and the pictures are drawn 320 and 50 wide.
        const double scale = std::min(1.0, 320.0 / std::max(1, maxW));
        const int cellW = std::max(140, static_cast<int>(maxW * scale) + 12);
        const int labelH = 18;
        const int cellH = static_cast<int>(maxH * scale) + labelH + 14;
        const int cols = std::max(1, std::min<int>(static_cast<int>(entries.size()), 1600 / cellW));
        // Rounds up, so a part-filled last row gets its space: 9 entries in 4 columns make 3 rows.
        const int rows = (static_cast<int>(entries.size()) + cols - 1) / cols;
        Bitmap sheet(cols * cellW, rows * cellH + 30, {43, 47, 54, 255});
        if (auto title = raster->Text(group, 18, {240, 240, 240, 255}, true)) Blit(sheet, *title, 8, 6);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const int cx = static_cast<int>(i % cols) * cellW, cy = static_cast<int>(i / cols) * cellH + 30;
            // The inset of 2 pixels on each side leaves a gap of 4 between neighbouring cells.
            for (int y = cy + 2; y < cy + cellH - 2; ++y)
                for (int x = cx + 2; x < cx + cellW - 2; ++x) sheet.At(x, y) = {58, 63, 72, 255};
            const Entry& e = entries[i];
            if (const std::optional<Shown>& s = shown[i]) {
                const int w = std::max(1, static_cast<int>(s->width * scale));
                // Comparing doubles exactly works here: both scales come from the same formula, so
                // equal widths give equal values. A picture already shrunk by another scale is
                // made again, not resized twice.
                if (s->scale == scale) {
                    Blit(sheet, s->picture, cx + (cellW - w) / 2, cy + 6);
                } else if (s->scale == 1.0) { // the picture itself, small: shrunk from it
                    Blit(sheet, shrink(s->picture, scale), cx + (cellW - w) / 2, cy + 6);
                } else if (const Bitmap* b = store.GetSprite(e.atlas, e.name)) { // shrunk from the picture made again
                    Blit(sheet, shrink(*b, scale), cx + (cellW - w) / 2, cy + 6);
                    store.ClearCache();
                }
            }
            // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole
            // string.
            const std::string label = e.name.empty() ? e.atlas.substr(e.atlas.rfind('/') + 1) : e.name;
            // A label wider than the cell allows is shrunk in proportion: 268x16 in a cell 140
            // wide becomes 134x8.
            if (auto text = raster->Text(label, 13, {220, 220, 220, 255})) {
                const Bitmap fitted = text->width > cellW - 6
                                          ? Engine::ResizeBitmap(*text, cellW - 6, std::max(1, text->height * (cellW - 6) / text->width))
                                          : *text;
                Blit(sheet, fitted, cx + (cellW - fitted.width) / 2, cy + cellH - labelH - 4);
            }
        }
        const auto path = (dir / FileNameOf(group)).string();
        if (const Engine::IoStatus saved = Engine::WritePng(sheet, path); !saved) {
            std::fprintf(stderr, "verdalune: %s\n", saved.error().c_str());
            return 1;
        }
        std::printf("%s (%zu pictures)\n", path.c_str(), entries.size());
        ++written;
    }
    for (const std::string& name : store.ClipNames())
        if (const Engine::AudioClip* clip = store.GetClip(name)) {
            const auto path = (dir / (name + ".wav")).string();
            const Engine::IoStatus saved = SaveWav(*clip, path);
            // `clip` must not be used past this point; the outcome of the write is already held in
            // `saved`.
            store.ClearCache(); // each sound let go once written
            if (!saved) {
                std::fprintf(stderr, "verdalune: %s\n", saved.error().c_str());
                return 1;
            }
        }
    std::printf("%d sheets and %zu sounds written\n", written, store.ClipNames().size());
    return 0;
}

} // namespace Verdalune
