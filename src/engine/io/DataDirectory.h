#pragma once
// Where the game keeps its files (save, settings store, analytics log): the
// --data-dir setting when given, else the per-user data directory
// ($XDG_DATA_HOME/verdalune, else ~/.local/share/verdalune). The application
// chooses it once and hands it to whoever keeps files there.

#include "engine/io/Files.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace Verdalune::Engine {

class DataDirectory {
public:
    // None: nothing can be kept (no --data-dir and no home directory).
    DataDirectory() = default;
    explicit DataDirectory(std::filesystem::path path) : path_(std::move(path)) {}

    // The directory to use; empty when none can be found (no override, no home).
    static std::filesystem::path Resolve(std::optional<std::string_view> overridePath);
    // Where files that only save time are kept (pictures painted once):
    // $XDG_CACHE_HOME/verdalune, else ~/.cache/verdalune; empty without a home.
    static std::filesystem::path CacheDirectory();

    const std::filesystem::path& Path() const { return path_; }
    bool Empty() const { return path_.empty(); }
    // Makes sure the directory exists.
    IoStatus Ensure() const;

private:
    std::filesystem::path path_;
};

} // namespace Verdalune::Engine
