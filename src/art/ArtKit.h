#pragma once
// What every picture maker shares: the glyph rasteriser (emoji and text) and a
// once-only report of what it could not draw.

#include "art/PaintSurface.h"
#include "engine/render/GlyphRaster.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace Verdalune::Art {

class ArtKit {
public:
    explicit ArtKit(std::shared_ptr<Engine::GlyphRaster> raster);

    // The emoji fitted into a size x size square; nothing (logged once per emoji)
    // when the font or the glyph is missing, so makers can draw a fallback.
    std::optional<Bitmap> Emoji(std::string_view utf8, int size);
    std::optional<Bitmap> Text(std::string_view utf8, int pixelHeight, Color color, bool bold = false);
    Engine::GlyphRaster& Raster() { return *raster_; }

private:
    std::shared_ptr<Engine::GlyphRaster> raster_;
    std::set<std::string, std::less<>> reported_;
    std::map<std::pair<std::string, int>, Bitmap, std::less<>> scaled_; // emoji already fitted to a size
};

} // namespace Verdalune::Art
