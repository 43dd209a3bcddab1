#pragma once
// Registers every picture and sound the game loads under the names it loads them
// by. Nothing is drawn or synthesised here: each maker runs on first use.

#include "engine/assets/AssetStore.h"
#include "engine/render/GlyphRaster.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace Verdalune::Art {

// `raster` may be shared with the caller; without one a raster over the default
// fonts is opened the first time a picture needs a glyph. With `cacheDirectory`,
// pictures painted once are kept there and read back on later starts.
void RegisterGameArt(Engine::AssetStore& store, std::shared_ptr<Engine::GlyphRaster> raster = nullptr,
                     std::optional<std::filesystem::path> cacheDirectory = std::nullopt);

} // namespace Verdalune::Art
