#pragma once
// Painted scenes: the story pages, the forest pictures of the migration screens
// and the album's cards. Each forest has its palette and landmarks; a story page
// adds the spirit and what the page is about. The same name always paints the
// same picture (every random choice is seeded from it).

#include "art/ArtKit.h"
#include "model/ForestResources.h"

#include <string_view>

namespace Verdalune::Art {

// `imageName` is a story picture name ("regular_story4"); an unknown name still
// paints a scene of the forest its prefix names (the first forest by default).
Bitmap MakeStoryPicture(ArtKit& kit, std::string_view imageName);
Bitmap MakeResetPicture(ArtKit& kit, Model::ForestType forest);
Bitmap MakeAlbumPicture(ArtKit& kit, Model::ForestType forest, bool inactive);
Bitmap MakeAlbumItemLocked(ArtKit& kit);

} // namespace Verdalune::Art
