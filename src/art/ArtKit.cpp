/*
 * Draws emoji and text through one rasteriser, keeping emoji that succeeded by string and size,
 * while text is drawn afresh on each call.
 */
#include "art/ArtKit.h"

#include "engine/core/Log.h"

namespace Verdalune::Art {

ArtKit::ArtKit(std::shared_ptr<Engine::GlyphRaster> raster) : raster_(std::move(raster)) {
    if (!raster_) raster_ = std::make_shared<Engine::GlyphRaster>();
}

std::optional<Bitmap> ArtKit::Emoji(std::string_view utf8, int size) {
    auto key = std::make_pair(std::string(utf8), size);
    if (auto it = scaled_.find(key); it != scaled_.end()) return it->second;
    auto out = raster_->Emoji(utf8, size);
    if (out) {
        // Bounded: a long session must not hoard every size ever drawn.
        if (scaled_.size() >= 256) scaled_.clear();
        scaled_.emplace(std::move(key), *out);
    }
    // The insertion succeeds only the first time, so it is both test and record. Size is not part
    // of it: an emoji failing at 64 and then 128 is logged once, though each call tries again.
    if (!out && reported_.emplace(utf8).second)
        Engine::Log::Error("Art: cannot draw an emoji (" + raster_->LastError() + "); a drawn shape stands in");
    return out;
}

std::optional<Bitmap> ArtKit::Text(std::string_view utf8, int pixelHeight, Color color, bool bold) {
    auto out = raster_->Text(utf8, pixelHeight, ToRgba(color), bold);
    if (!out && reported_.emplace("text").second)
        Engine::Log::Error("Art: cannot draw text (" + raster_->LastError() + ")");
    return out;
}

} // namespace Verdalune::Art
