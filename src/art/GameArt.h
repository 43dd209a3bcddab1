#pragma once
// Registers every picture and sound the game loads under the names it loads them
// by. Nothing is drawn or synthesised here: each maker runs on first use.

#include "engine/render/AssetStore.h"
#include "engine/render/GlyphRaster.h"

#include <memory>

namespace Verdalune::Art {

// `raster` may be shared with the caller; without one a raster over the default
// fonts is opened the first time a picture needs a glyph.
void RegisterGameArt(Engine::AssetStore& store, std::shared_ptr<Engine::GlyphRaster> raster = nullptr);

} // namespace Verdalune::Art
