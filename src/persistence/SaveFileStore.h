#pragma once
// The save file on disk, over the engine's file layer. A write keeps the previous
// file as a backup, then replaces the file atomically (temporary file beside it,
// flushed, renamed over it): a crash or a kill at any moment leaves a complete
// save behind, and a failed write leaves the old one as it was.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Verdalune::Core {

class SaveFileStore {
public:
    static std::filesystem::path BackupPath(const std::filesystem::path& file);

    // Creates the directory if needed, keeps the backup (a backup that cannot be
    // kept is logged, and the file still written) and replaces the file.
    // The error text, or none.
    static std::optional<std::string> Write(const std::filesystem::path& file,
                                            std::span<const std::uint8_t> bytes);
    // What is on disk now, for a player told that a save failed.
    static std::string DescribeOnDisk(const std::filesystem::path& file);

    struct ReadResult {
        enum class Status { Missing, Read, Failed } status = Status::Missing;
        std::vector<std::uint8_t> bytes;
        std::string error;
    };
    static ReadResult Read(const std::filesystem::path& file, std::size_t maxBytes);

    // Renames a file that cannot be used out of the way, to file + suffix (with a
    // number added when that is taken); returns the new path, or none.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                                          const std::string& suffix);
    // Removes what an interrupted write may have left beside the file and its backup.
    static void RemoveLeftovers(const std::filesystem::path& file);
};

} // namespace Verdalune::Core
