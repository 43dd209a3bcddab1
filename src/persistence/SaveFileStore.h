#pragma once
// The save file on disk. A write goes to a temporary file beside it, is flushed
// to the device, the previous file is kept as a backup, and the new one replaces
// it by rename: a crash or a kill at any moment leaves a complete save behind.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Verdalune::Core {

class SaveFileStore {
public:
    // The points of a write where a test can make the disk fail (or the process die).
    enum class Step { CreateDirectory, OpenTemp, WriteFirstHalf, WriteSecondHalf, SyncTemp, Backup, Replace };
    // Called before each step; returning false makes that step fail as a full or
    // read-only disk would.
    using FaultHook = std::function<bool(Step)>;
    static void SetFaultHook(FaultHook hook);

    static std::filesystem::path BackupPath(const std::filesystem::path& file);
    static std::filesystem::path TempPath(const std::filesystem::path& file);

    // Creates the directory if needed and writes durably. The error text, or none.
    static std::optional<std::string> Write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

    struct ReadResult {
        enum class Status { Missing, Read, Failed } status = Status::Missing;
        std::vector<std::uint8_t> bytes;
        std::string error;
    };
    static ReadResult Read(const std::filesystem::path& file, std::size_t maxBytes);

    // Renames a file that cannot be used out of the way; returns the new path, or none.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, const std::string& suffix);
};

} // namespace Verdalune::Core
