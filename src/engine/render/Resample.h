#pragma once
// Pictures at another size, for drawing and for making icons.

#include "engine/assets/Bitmap.h"

namespace Verdalune::Engine {

// Resamples to w x h: an area average over premultiplied colour when shrinking
// (no dark fringes around transparent edges), bilinear when growing. Empty when
// the source or the size is.
Bitmap ResizeBitmap(const Bitmap& source, int width, int height);

// Halves, thirds...: the area-averaged copy at a smaller size, at least 1 x 1
// (blank for an empty source).
Bitmap DownscaleBitmap(const Bitmap& source, int width, int height);

} // namespace Verdalune::Engine
