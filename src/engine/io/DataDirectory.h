#pragma once
// Where the game keeps its files (save, settings store, analytics log): the
// --data-dir setting when given, else the per-user data directory
// ($XDG_DATA_HOME/verdalune, else ~/.local/share/verdalune).

#include "engine/io/Files.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace Verdalune::Engine {

class DataDirectory {
public:
    // The directory to use; empty when none can be found (no override, no home).
    static std::filesystem::path Resolve(std::optional<std::string_view> overridePath);
    // The directory chosen for this run (Resolve's answer by default).
    static void Set(std::filesystem::path directory);
    static const std::filesystem::path& Get();
    // Makes sure the chosen directory exists.
    static IoStatus Ensure();
};

} // namespace Verdalune::Engine
