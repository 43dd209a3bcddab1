/*
 * Turns UTF-8 text into pictures through SDL_ttf, with separate paths for colour emoji and for
 * plain words. An emoji is checked, rendered once, cropped, has its alpha straightened if needed
 * and is cached by its text; sized copies are then resampled from that cached strike. Words are
 * rendered afresh per call, while their opened fonts are cached by size and weight. Failures come
 * back as null or an empty optional, with the reason left in one shared error string that the next
 * failure overwrites. The font engine is started by the constructor and must outlive the fonts
 * opened from it.
 */
#include "engine/render/GlyphRaster.h"

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/SurfaceBitmap.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace Verdalune::Engine {

namespace {

// Code points of a UTF-8 text; nothing when it is malformed.
std::optional<std::vector<Uint32>> DecodeUtf8(std::string_view s) {
    std::vector<Uint32> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        Uint32 cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return std::nullopt;
        }
        // The last continuation byte sits at i + extra, so that index must lie inside the text. A
        // three-byte lead at index 4 of a 6-byte text needs index 6 and is refused before the loop
        // reads past the end.
        if (extra > 0 && i + static_cast<std::size_t>(extra) >= s.size()) return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return std::nullopt;
            // Each continuation byte adds six low bits. E2 82 AC starts as 0x02, becomes 0x82 and
            // ends as 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (cp > 0x10FFFF) return std::nullopt;
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// Colour glyph bitmaps come out of some library versions with their colour still
// multiplied by alpha. Such a picture has no edge pixel brighter than its alpha;
// when that holds for all of them, divide the alpha back out.
void StraightenIfPremultiplied(Bitmap& b) {
    int partial = 0;
    for (const Rgba& p : b.pixels) {
        if (p.a == 0 || p.a == 255) continue;
        // One step above alpha is tolerated as rounding. A single brighter channel proves the
        // colours are already straight, and nothing has been changed by then.
        if (p.r > p.a + 1 || p.g > p.a + 1 || p.b > p.a + 1) return;
        ++partial;
    }
    // A handful of soft pixels could be dark by chance, so fewer than eight are not taken as
    // proof.
    if (partial < 8) return;
    for (Rgba& p : b.pixels) {
        if (p.a == 0 || p.a == 255) continue;
        // Adding half of alpha rounds the division to nearest: red 64 at alpha 128 gives (16320 +
        // 64) / 128 = 128. Alpha is never 0 here, as those pixels were skipped.
        p.r = static_cast<std::uint8_t>(std::min(255, (p.r * 255 + p.a / 2) / p.a));
        p.g = static_cast<std::uint8_t>(std::min(255, (p.g * 255 + p.a / 2) / p.a));
        p.b = static_cast<std::uint8_t>(std::min(255, (p.b * 255 + p.a / 2) / p.a));
    }
}

// Crops fully transparent borders (emoji strikes carry empty margins).
Bitmap CropTransparent(const Bitmap& b) {
    // The box starts inside out, so the first visible pixel sets all four sides. If x1 is still -1
    // afterwards nothing was visible, and the picture is returned uncropped.
    int x0 = b.width, y0 = b.height, x1 = -1, y1 = -1;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (b.At(x, y).a > 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return b;
    Bitmap out(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) out.At(x - x0, y - y0) = b.At(x, y);
    return out;
}

} // namespace

FontPaths DefaultFontPaths() {
    FontPaths p;
    p.emoji = FontFiles::FirstExisting(FontFiles::Emoji);
    p.text = FontFiles::FirstExisting(FontFiles::Regular);
    p.bold = FontFiles::FirstExisting(FontFiles::Bold);
    if (p.bold.empty()) p.bold = p.text;
    return p;
}

struct GlyphRaster::FontHandle {
    TTF_Font* font = nullptr;
    // Closing a font needs a running font engine, so handles must be destroyed before TTF_Quit.
    ~FontHandle() {
        if (font) TTF_CloseFont(font);
    }
};

// The emoji path is copied because the body still reads it from `paths`. The other two are moved
// out, so from here on they are read through the members.
GlyphRaster::GlyphRaster(FontPaths paths)
    : emojiPath_(paths.emoji), textPath_(std::move(paths.text)), boldPath_(std::move(paths.bold)) {
    if (boldPath_.empty()) boldPath_ = textPath_;
    // SDL_ttf counts its starts. ttfReady_ records that this one succeeded, so the destructor
    // gives back exactly one.
    if (TTF_Init() != 0) {
        Log::Error(std::string("Cannot start the font library: ") + TTF_GetError());
        textUsable_ = false;
        return;
    }
    ttfReady_ = true;
    if (paths.emoji.empty()) {
        Log::Error("No colour emoji font found (looked for NotoColorEmoji.ttf); icons fall back to drawn shapes");
    } else if (TTF_Font* f = TTF_OpenFont(paths.emoji.c_str(), 109)) {
        emojiFont_ = f;
    } else {
        Log::Error("Cannot open the emoji font " + paths.emoji + ": " + TTF_GetError());
    }
    if (textPath_.empty()) {
        Log::Error("No text font found (looked for Noto Sans and DejaVu Sans)");
        textUsable_ = false;
    }
}

GlyphRaster::~GlyphRaster() {
    // Members are destroyed after this body, which would be too late for the text fonts: they have
    // to close before TTF_Quit below.
    textFonts_.clear();
    if (emojiFont_) TTF_CloseFont(static_cast<TTF_Font*>(emojiFont_));
    if (ttfReady_) TTF_Quit();
}

void GlyphRaster::Fail(std::string message) { lastError_ = std::move(message); }

const Bitmap* GlyphRaster::EmojiStrike(std::string_view utf8) {
    if (auto it = strikes_.find(utf8); it != strikes_.end()) return it->second.get();
    if (!emojiFont_) {
        Fail("no emoji font");
        return nullptr;
    }
    auto font = static_cast<TTF_Font*>(emojiFont_);
    auto cps = DecodeUtf8(utf8);
    if (!cps || cps->empty()) {
        Fail("not an emoji: malformed or empty text");
        return nullptr;
    }
    // Presentation selectors only choose the colour form, which this font always has.
    std::erase(*cps, 0xFE0Fu);
    // The joiner U+200D glues emoji into one sequence and has no picture of its own, so it is not
    // asked for.
    for (Uint32 cp : *cps)
        if (cp != 0x200D && !TTF_GlyphIsProvided32(font, cp)) {
            Fail("the emoji font has no glyph for U+" + [cp] {
                char buf[16];
                std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(cp));
                return std::string(buf);
            }());
            return nullptr;
        }
    SDL_Surface* surface = nullptr;
    const SDL_Color white{255, 255, 255, 255};
    // The count is taken after the selectors were dropped, so a heart followed by U+FE0F is drawn
    // as one glyph. Longer sequences go through the text call, which sees them whole.
    if (cps->size() == 1) {
        surface = TTF_RenderGlyph32_Blended(font, (*cps)[0], white);
    } else {
        surface = TTF_RenderUTF8_Blended(font, std::string(utf8).c_str(), white);
    }
    if (!surface) {
        Fail(std::string("cannot render emoji: ") + TTF_GetError());
        return nullptr;
    }
    // A failed conversion becomes an empty picture, which passes through cropping unchanged and is
    // reported by the Empty check below.
    auto bitmap = std::make_unique<Bitmap>(CropTransparent(BitmapFromSurface(surface).value_or(Bitmap{})));
    SDL_FreeSurface(surface);
    StraightenIfPremultiplied(*bitmap);
    if (bitmap->Empty()) {
        Fail("emoji rendered empty");
        return nullptr;
    }
    // The map holds the picture by pointer, so the address handed out stays valid as more strikes
    // are added. Failures are not cached, and a later call tries again.
    return strikes_.emplace(std::string(utf8), std::move(bitmap)).first->second.get();
}

std::optional<Bitmap> GlyphRaster::Emoji(std::string_view utf8, int size) {
    if (size <= 0) {
        Fail("emoji size must be positive");
        return std::nullopt;
    }
    const Bitmap* strike = EmojiStrike(utf8);
    if (!strike) return std::nullopt;
    // The tighter side decides. A 136x128 strike at size 64 scales by 64/136, giving 64x60, placed
    // 2 pixels down.
    const double scale = std::min(static_cast<double>(size) / strike->width, static_cast<double>(size) / strike->height);
    const int w = std::max(1, static_cast<int>(std::lround(strike->width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(strike->height * scale)));
    Bitmap scaled = ResizeBitmap(*strike, w, h);
    Bitmap out(size, size);
    const int ox = (size - w) / 2, oy = (size - h) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.At(ox + x, oy + y) = scaled.At(x, y);
    return out;
}

// Opens a face once per pixel height and weight; the cache keeps ownership and the caller borrows
// the handle. A failed open is not stored.
GlyphRaster::FontHandle* GlyphRaster::TextFont(int pixelHeight, bool bold) {
    const auto key = std::make_pair(pixelHeight, bold);
    if (auto it = textFonts_.find(key); it != textFonts_.end()) return it->second.get();
    const std::string& path = bold ? boldPath_ : textPath_;
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelHeight);
    if (!f) {
        Fail("cannot open the text font " + path + ": " + TTF_GetError());
        return nullptr;
    }
    auto handle = std::make_unique<FontHandle>();
    handle->font = f;
    return textFonts_.emplace(key, std::move(handle)).first->second.get();
}

std::optional<Bitmap> GlyphRaster::Text(std::string_view utf8, int pixelHeight, Rgba color, bool bold) {
    if (!HasTextFont()) {
        Fail("no text font");
        return std::nullopt;
    }
    // The text is decoded just to validate it; SDL_ttf is then given the original bytes.
    if (pixelHeight <= 0 || pixelHeight > 1000 || utf8.empty() || !DecodeUtf8(utf8)) {
        Fail("text must be valid, non-empty UTF-8 at a sane size");
        return std::nullopt;
    }
    FontHandle* handle = TextFont(pixelHeight, bold);
    if (!handle) return std::nullopt;
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(handle->font, std::string(utf8).c_str(), SDL_Color{color.r, color.g, color.b, color.a});
    if (!surface) {
        Fail(std::string("cannot render text: ") + TTF_GetError());
        return std::nullopt;
    }
    Bitmap out = BitmapFromSurface(surface).value_or(Bitmap{});
    SDL_FreeSurface(surface);
    if (out.Empty()) {
        Fail("text rendered empty");
        return std::nullopt;
    }
    return out;
}

} // namespace Verdalune::Engine
