#pragma once
// PNG files for screenshots, contact sheets and golden images.

#include "engine/assets/Bitmap.h"

#include <optional>
#include <string>

namespace Verdalune::Engine {

// False (and a log line) when the file cannot be written.
bool SavePng(const Bitmap& bitmap, const std::string& path);
// Nothing (and a log line) when the file is missing or not a picture.
std::optional<Bitmap> LoadPng(const std::string& path);

} // namespace Verdalune::Engine
