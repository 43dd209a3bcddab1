#pragma once
// The save file of one game, as the game reads and writes it: the record read
// from the file, or from its backup where the file is damaged (or missing), what
// cannot be read set aside for inspection; a save written beside the file and
// renamed over it, the previous one kept as the backup, each with its check
// file (SaveFileStore); the time stamp a save carries, which never goes back;
// and the save's bytes handed out (export) and taken in (import).

#include "engine/core/DateTime.h"
#include "persistence/SaveFileStore.h"
#include "persistence/SaveModel.h"
#include "persistence/SaveTransfer.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Verdalune::Core {

class SaveFile {
public:
    // Real save files are tens of kilobytes; anything far larger is not one.
    static constexpr std::size_t MaxSaveBytes = 16u << 20;

    void SetPath(std::filesystem::path path) { path_ = std::move(path); }
    const std::filesystem::path& Path() const { return path_; }

    // The decoded record of the file, or of its backup: where the file cannot be
    // used (it is moved aside as <name>.damaged-<date>, `now` naming the date),
    // and, with `backupWhenMissing`, where it is missing or empty while a backup
    // is there. A backup that cannot be used is moved aside too: then there is
    // none. With `ownsDirectory` (no other game can be writing) what an
    // interrupted write left beside the files is removed first. Amounts that
    // would do harm (NaN, negative) read as 0, logged.
    std::optional<Model::SaveModel> Read(bool backupWhenMissing, Engine::DateTime now, bool ownsDirectory);
    // Why the file a read reached could not be read for lack of permission (no
    // damage: it stays where it is, and no save may replace it); kept until forgotten.
    const std::optional<std::string>& Unreadable() const { return unreadable_; }
    void ForgetUnreadable() { unreadable_.reset(); }

    // Writes the record as the save, the previous save kept as the backup: the
    // bytes written, or the error.
    struct Written {
        std::vector<std::uint8_t> bytes;
        std::optional<std::string> error;
    };
    Written Write(const Model::SaveModel& record) const;
    // What is on disk now, for a player told that a save failed.
    std::string DescribeOnDisk() const { return SaveFileStore::DescribeOnDisk(path_); }

    // The time stamp of the save last read or written, and the time gone by
    // (Engine::Clock::ElapsedTicks) when it was.
    void Stamped(Engine::DateTime stamp, std::int64_t elapsedTicks);
    void ForgetStamp() { stampOnDisk_.reset(); }
    const std::optional<Engine::DateTime>& StampOnDisk() const { return stampOnDisk_; }
    // Seconds gone by since then, whatever was done to the device clock.
    double SecondsSinceStamped(std::int64_t elapsedTicks) const;
    // The stamp a save written now carries: `now`, but never earlier than the
    // stamp on disk carried on by the time gone by since.
    Engine::DateTime NextStamp(Engine::DateTime now, std::int64_t elapsedTicks) const;

    // The bytes an export hands out: the file's, or the backup's where a start
    // would load the backup.
    SaveTransfer::Bytes Current() const { return SaveTransfer::CurrentSave(path_); }
    // Puts checked bytes in place of the save, the save they replace kept as
    // the backup. The error, or none.
    std::optional<std::string> Install(std::span<const std::uint8_t> bytes) const {
        return SaveTransfer::Install(path_, bytes);
    }

private:
    // What one file a read tries (the save, then perhaps the backup) gave.
    enum class Outcome { Record, Nothing, TryTheBackup };
    Outcome ReadOne(const std::filesystem::path& file, bool isBackup, bool backupWhenMissing, Engine::DateTime now,
                    std::optional<Model::SaveModel>& record);

    std::filesystem::path path_;
    std::optional<std::string> unreadable_;
    std::optional<Engine::DateTime> stampOnDisk_;
    std::int64_t stampOnDiskSeenAt_ = 0;
};

} // namespace Verdalune::Core
