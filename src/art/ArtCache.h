#pragma once
// Pictures kept on disk between runs, so a second start decodes instead of
// painting. Files are named by what built them (the build and the fonts): a new
// build or font ignores, and then replaces, the old files. A missing, broken or
// unwritable cache only costs time; it never changes a picture.

#include "engine/assets/Bitmap.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Verdalune::Art {

class ArtCache {
public:
    ArtCache(std::filesystem::path directory, std::string version);

    // What built the pictures of this run: the art's revision, this executable and the emoji font.
    static std::string BuildVersion(const std::string& emojiFontPath);

    std::optional<Engine::Bitmap> Load(std::string_view key) const;
    void Save(std::string_view key, const Engine::Bitmap& bitmap);
    std::filesystem::path PathOf(std::string_view key) const;

private:
    void DropOtherVersions();
    std::filesystem::path dir_;
    std::string versionTag_;
    bool tidied_ = false;
    bool reportedFailure_ = false;
};

} // namespace Verdalune::Art
