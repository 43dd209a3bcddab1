#pragma once
// Location icons, knowledge badges, arrows and the hint bubble's pieces.

#include "art/ArtKit.h"

#include <string_view>

namespace Verdalune::Art {

enum class Direction { Up, Down, Left, Right };

// `panel` is a location's name ("Forest", "Wisps", "ForestHealth", "Summary", "Travel").
Bitmap MakePanelIcon(ArtKit& kit, std::string_view panel, int size);
// `badge` is one of the badge sprite names (lock, plus, bought).
Bitmap MakeBadgeIcon(ArtKit& kit, std::string_view badge, int size);
// White chevron on transparency, for tinting.
Bitmap MakeArrow(Direction d, int size);
// The pointer of the hint bubble, in the bubble's colours.
Bitmap MakeHintArrow(Direction d, int size);
Bitmap MakeHintBubble(int width, int height);
// Cream pictures for the round wood buttons of the top bar: a cog with a leaf at
// its heart (settings), a book with a leaf on its cover (album).
Bitmap MakeSettingsIcon(int size);
Bitmap MakeAlbumIcon(int size);

} // namespace Verdalune::Art
