#include "persistence/SaveFile.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "model/ForestResources.h"
#include "persistence/SaveSerializer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace Verdalune::Core {

using Engine::Log;
using Model::ForestResources;
using Model::SaveModel;

namespace {

std::string NameOf(ForestResources r) {
    return Model::IsDefined(r) ? std::string(Model::ForestResourcesNames[static_cast<std::size_t>(r)])
                               : "resource " + std::to_string(static_cast<int>(r));
}

// An amount from a damaged or edited file that would do harm reads as 0, logged
// once: a NaN spreads to everything it touches and is saved again, a negative
// amount turns prices and production upside down. Positive infinity, which long
// play reaches, stays.
template <class T>
void Repair(T& value, const std::string& what) {
    if (!std::isnan(static_cast<double>(value)) && !(value < T{0})) return;
    Log::Warning(what + " in the save file is " +
                 (std::isnan(static_cast<double>(value)) ? "not a number" : "negative") + "; it reads as 0");
    value = T{0};
}

SaveModel RepairedValues(SaveModel record) {
    if (record.resources)
        for (auto& [resource, amount] : *record.resources) Repair(amount, "The balance of " + NameOf(resource));
    if (record.savedGeneratorsState)
        for (auto& [resource, saved] : *record.savedGeneratorsState)
            Repair(saved.timerCurrent, "The timer of the " + NameOf(resource) + " generator");
    if (record.permamentGenerators)
        for (auto& [resource, count] : *record.permamentGenerators)
            Repair(count, "The permanent generator count of " + NameOf(resource));
    if (record.upgradedProduction)
        for (auto& [resource, factor] : *record.upgradedProduction)
            Repair(factor, "The permanent production boost of " + NameOf(resource));
    return record;
}

// A date for a file name: "yyyy-MM-dd-HH-mm-ss".
std::string DateText(Engine::DateTime now) {
    std::string s = now.ToString(); // "yyyy-MM-dd HH:mm:ss"
    for (char& c : s)
        if (c == ' ' || c == ':') c = '-';
    return s;
}

// The record a read file holds, or why none can be used. The check file beside
// it decides first: bytes it does not vouch for are damage, even where they decode.
std::optional<SaveModel> Usable(const SaveFileStore::ReadResult& read, const std::filesystem::path& file,
                                std::string& error) {
    using Check = SaveFileStore::ReadResult::Check;
    if (read.status != SaveFileStore::ReadResult::Status::Read) {
        error = read.error;
        return std::nullopt;
    }
    if (!read.checkNote.empty())
        Log::Warning(file.filename().string() + ": " + read.checkNote + "; the save is read without it");
    if (read.check == Check::Differs) {
        error = "it does not match its check file " + SaveFileStore::CheckPath(file).filename().string() +
                ": it was changed or damaged on disk";
        return std::nullopt;
    }
    SaveDecodeResult decoded = SaveSerializer::Deserialize(read.bytes);
    if (!decoded) {
        error = decoded.error;
        return std::nullopt;
    }
    return RepairedValues(std::move(*decoded.record));
}

} // namespace

std::optional<SaveModel> SaveFile::Read(bool backupWhenMissing, Engine::DateTime now, bool ownsDirectory) {
    // Temporary files are another writer's work in progress unless this game
    // alone holds the data directory.
    if (ownsDirectory) SaveFileStore::RemoveLeftovers(path_);
    std::optional<SaveModel> record;
    if (ReadOne(path_, false, backupWhenMissing, now, record) == Outcome::TryTheBackup)
        ReadOne(SaveFileStore::BackupPath(path_), true, backupWhenMissing, now, record);
    return record;
}

// The same steps for the file and for its backup; the backup is the last resort.
SaveFile::Outcome SaveFile::ReadOne(const std::filesystem::path& file, bool isBackup, bool backupWhenMissing,
                                    Engine::DateTime now, std::optional<SaveModel>& record) {
    using Status = SaveFileStore::ReadResult::Status;
    const SaveFileStore::ReadResult read = SaveFileStore::Read(file, MaxSaveBytes);
    const std::string name = file.filename().string();
    if (read.status == Status::Failed && read.denied) {
        // Not damage: the file may be a good save this user may not read. It stays
        // where it is, no older backup is played in its place, and no save replaces it.
        unreadable_ = "the save " + name + " cannot be read (" + read.error +
                      "); it is left as it is and not saved over";
        Log::Error("Save file " + *unreadable_);
        return Outcome::Nothing;
    }
    if (read.status == Status::Missing || (read.status == Status::Read && read.bytes.empty())) {
        if (isBackup) {
            Log::Error("No usable backup save; starting from the default state");
            return Outcome::Nothing;
        }
        // No file where a backup is: a save that was moved aside, then never
        // written again (a full disk, a kill). The backup is the game.
        if (!backupWhenMissing || !Engine::Files::Exists(SaveFileStore::BackupPath(file))) return Outcome::Nothing;
        Log::Warning("Save file " + name + (read.status == Status::Missing ? " is missing" : " is empty") +
                     "; trying the backup");
        return Outcome::TryTheBackup;
    }
    std::string error;
    record = Usable(read, file, error);
    if (record) {
        if (isBackup) Log::Warning("Loaded the backup save " + name);
        return Outcome::Record;
    }
    // A file that is there but unusable is kept aside for inspection, never
    // overwritten, and the previous good save takes its place; a backup is kept
    // aside too, or the first save of the default state would later be rotated over it.
    const auto aside = SaveFileStore::MoveAside(file, ".damaged-" + DateText(now));
    const std::string moved = aside ? "; moved aside as " + aside->filename().string() : "";
    if (isBackup) {
        Log::Error("Backup save cannot be read either (" + error + ")" + moved + "; starting from the default state");
        return Outcome::Nothing;
    }
    Log::Error("Save file " + name + " cannot be read (" + error + ")" +
               (aside ? moved : "; it could not be moved aside"));
    return Outcome::TryTheBackup;
}

SaveFile::Written SaveFile::Write(const SaveModel& record) const {
    Written written{SaveSerializer::Serialize(record), std::nullopt};
    written.error = SaveFileStore::Write(path_, written.bytes);
    return written;
}

void SaveFile::Stamped(Engine::DateTime stamp, std::int64_t elapsedTicks) {
    stampOnDisk_ = stamp;
    stampOnDiskSeenAt_ = elapsedTicks;
}

double SaveFile::SecondsSinceStamped(std::int64_t elapsedTicks) const {
    return static_cast<double>(elapsedTicks - stampOnDiskSeenAt_) / Engine::TimeSpan::TicksPerSecond;
}

Engine::DateTime SaveFile::NextStamp(Engine::DateTime now, std::int64_t elapsedTicks) const {
    if (!stampOnDisk_) return now;
    // The stamp never goes back. With the device clock set back it is the stamp
    // on disk carried on by the time gone by since (counted by a clock no one
    // sets), so that the next start pays neither hours already paid nor the hours
    // played as time away. Within a run a time away is counted the same way
    // (SecondsSinceStamped), so that lead costs nothing there; a later start pays
    // the hours the clock went back once less, never every absence.
    const std::int64_t played = elapsedTicks - stampOnDiskSeenAt_;
    return std::max(now, stampOnDisk_->AddTicks(std::max<std::int64_t>(played, 0)));
}

} // namespace Verdalune::Core
