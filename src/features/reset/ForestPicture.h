#pragma once
// The picture of a forest on the migration's screens, from the asset store by
// its path ("Sprites/Reset/<Forest>_reset"); a missing one leaves the image empty.

#include "art/ArtNames.h"
#include "engine/assets/AssetStore.h"
#include "engine/ui/Image.h"
#include "model/Extensions.h"
#include "model/ForestResources.h"

#include <string>

namespace Verdalune::UI::Reset {

inline void ShowForestPicture(Engine::Image& image, Engine::AssetStore* assets, Model::ForestType forest) {
    std::string path = Art::ResetPicture(Utils::Extensions::Readable(forest));
    const Engine::Bitmap* picture = assets ? assets->GetSprite(path) : nullptr;
    image.SetSprite(picture, std::move(path), {});
}

} // namespace Verdalune::UI::Reset
