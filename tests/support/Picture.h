#pragma once
// Reading a frame drawn at 540 x 960 in canvas terms, and keeping it for a look
// when asked: VERDALUNE_SCREENSHOT_DIR=dir ./tests_templates

#include "Look.h" // Keep, Distance
#include "engine/assets/Bitmap.h"

namespace Verdalune::Testing {

// The picture's pixel at a canvas point (x right, y down from the top).
inline Engine::Rgba At(const Engine::Bitmap& picture, float x, float y) {
    return picture.At(static_cast<int>(x * picture.width / 1080),
                      static_cast<int>(y * picture.height / 1920));
}

} // namespace Verdalune::Testing
