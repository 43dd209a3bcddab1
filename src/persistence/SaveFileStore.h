#pragma once
// The save file on disk, over the engine's file layer. A write keeps the previous
// file as a backup, then replaces the file atomically (temporary file beside it,
// flushed, renamed over it): a crash or a kill at any moment leaves a complete
// save behind, and a failed write leaves the old one as it was.
//
// Beside each save we write (the file and its backup) lies its check file, the
// save's name + ".sum": the length and CRC-32 of the saves that may stand in the
// file, so that a save changed on disk (a flipped bit) is known for damage rather
// than loaded. The save itself stays exactly the record a .NET reader reads. The
// check is written before the save it names and lists the save still in place
// too, so a stop between the two renames leaves a pair that matches. A save
// without a check file (one another program wrote) is read as before.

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
    static std::filesystem::path CheckPath(const std::filesystem::path& file);

    // Creates the directory if needed, keeps the backup (a backup that cannot be
    // kept is logged, and the file still written) and replaces the file. Only a
    // good save becomes the backup (one that matches its check, or without one
    // decodes): a damaged file never replaces the backup. A file that cannot be
    // read for lack of permission is not replaced. The error text, or none.
    static std::optional<std::string> Write(const std::filesystem::path& file,
                                            std::span<const std::uint8_t> bytes);
    // What is on disk now, for a player told that a save failed.
    static std::string DescribeOnDisk(const std::filesystem::path& file);

    struct ReadResult {
        enum class Status { Missing, Read, Failed } status = Status::Missing;
        std::vector<std::uint8_t> bytes;
        std::string error;
        // Failed for lack of permission: the file may be a good save, not damage.
        bool denied = false;
        // Read: how the bytes stand against the check file beside them. Absent
        // also when a check file is there but cannot be used (checkNote says why).
        enum class Check { Absent, Matches, Differs } check = Check::Absent;
        std::string checkNote;
    };
    static ReadResult Read(const std::filesystem::path& file, std::size_t maxBytes);

    // Renames a file that cannot be used out of the way, to file + suffix (with a
    // number added when that is taken), its check file with it; returns the new
    // path, or none.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                                          const std::string& suffix);
    // Removes what an interrupted write may have left beside the file and its backup.
    static void RemoveLeftovers(const std::filesystem::path& file);
    // Why the save a start would load (the file, or the backup where the file is
    // missing or empty) is there but cannot be read for lack of permission; none
    // when it can be read or is not there.
    static std::optional<std::string> Unreadable(const std::filesystem::path& file);

    static std::uint32_t Crc32(std::span<const std::uint8_t> bytes);
};

} // namespace Verdalune::Core
