#pragma once
// PNG files for screenshots, contact sheets and golden images.

#include "engine/assets/Bitmap.h"
#include "engine/io/Files.h"

#include <optional>
#include <string>

namespace Verdalune::Engine {

// Encodes the picture and writes it as the file layer replaces a file (a
// temporary file beside it, checked writes, flushed, renamed): the file is the
// whole picture or what it was before. The reason when it cannot.
IoStatus WritePng(const Bitmap& bitmap, const std::string& path);
// WritePng, the reason logged; false when the file cannot be written.
bool SavePng(const Bitmap& bitmap, const std::string& path);
// Nothing (and a log line) when the file is missing or not a picture.
std::optional<Bitmap> LoadPng(const std::string& path);

} // namespace Verdalune::Engine
