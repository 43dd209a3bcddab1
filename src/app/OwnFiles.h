#pragma once
// The files a game keeps in its data directory for itself: the save folder (the
// save, its backups and check files, the statistics), the settings store, the
// analytics log, the lock's process-id file (and their temporary files). No
// command writes one of them: a screenshot, an export or a picture aimed there
// is refused, whatever the path's spelling or links.

#include <filesystem>
#include <optional>
#include <string>

namespace Verdalune::App {

// Why `target` may not be written (it is one of the game's own files in
// `dataDirectory`, or a folder inside its save folder), or none.
std::optional<std::string> RefuseOwnFile(const std::filesystem::path& dataDirectory,
                                         const std::filesystem::path& target);

} // namespace Verdalune::App
