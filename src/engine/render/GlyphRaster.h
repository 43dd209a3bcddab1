#pragma once
// Colour emoji and plain text turned into Bitmaps, for pictures made at start.
// The emoji font holds a single bitmap strike (136x128) whatever size is asked,
// so glyphs are rasterised once at that size, cached, and scaled down here with
// an area filter. A missing font or glyph is an error value, never a crash.

#include "engine/assets/Bitmap.h"
#include "engine/render/Resample.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Verdalune::Engine {

struct FontPaths {
    std::string emoji; // colour emoji font
    std::string text;  // regular text face
    std::string bold;  // bold text face (falls back to `text`)
};

// The first existing file of the usual Debian locations for each face; an empty
// path where none exists.
FontPaths DefaultFontPaths();

class GlyphRaster {
public:
    explicit GlyphRaster(FontPaths paths = DefaultFontPaths());
    ~GlyphRaster();
    GlyphRaster(const GlyphRaster&) = delete;
    GlyphRaster& operator=(const GlyphRaster&) = delete;

    bool HasEmojiFont() const { return emojiFont_ != nullptr; }
    const std::string& EmojiFontPath() const { return emojiPath_; }
    bool HasTextFont() const { return !textPath_.empty() && textUsable_; }
    // Why the last call failed (font missing, glyph missing, ...).
    const std::string& LastError() const { return lastError_; }

    // The emoji at the font's own strike size, cached for the life of the raster.
    // Null when the font is missing or does not hold every code point of the text.
    const Bitmap* EmojiStrike(std::string_view utf8);
    // The emoji fitted into a size x size square, aspect kept and centred.
    std::optional<Bitmap> Emoji(std::string_view utf8, int size);
    // One line of text, `pixelHeight` tall, in `color` on transparency.
    std::optional<Bitmap> Text(std::string_view utf8, int pixelHeight, Rgba color, bool bold = false);

private:
    struct FontHandle;
    FontHandle* TextFont(int pixelHeight, bool bold);
    void Fail(std::string message);

    bool ttfReady_ = false;
    void* emojiFont_ = nullptr; // TTF_Font*, kept opaque so callers need no SDL headers
    std::string emojiPath_;
    std::string textPath_;
    std::string boldPath_;
    bool textUsable_ = true;
    std::map<std::pair<int, bool>, std::unique_ptr<FontHandle>> textFonts_;
    std::map<std::string, std::unique_ptr<Bitmap>, std::less<>> strikes_;
    std::string lastError_;
};

} // namespace Verdalune::Engine
