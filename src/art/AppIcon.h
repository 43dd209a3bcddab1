#pragma once
// The game's own icon, for the desktop: the forest spirit, a wisp, glowing over
// its trees on the game's rounded tile.

#include "art/PaintSurface.h"

namespace Verdalune::Art {

// The icon at size x pixels square (16 to 1024), transparent around the tile.
Bitmap MakeAppIcon(int size);

} // namespace Verdalune::Art
