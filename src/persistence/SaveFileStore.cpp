#include "persistence/SaveFileStore.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace Verdalune::Core {

namespace Files = Engine::Files;

std::filesystem::path SaveFileStore::BackupPath(const std::filesystem::path& file) {
    return file.string() + ".bak";
}

std::optional<std::string> SaveFileStore::Write(const std::filesystem::path& file,
                                                std::span<const std::uint8_t> bytes) {
    if (file.has_parent_path() && !Files::DirectoryExists(file.parent_path()))
        if (Engine::IoStatus made = Files::CreateDirectories(file.parent_path()); !made) return made.error();
    // The file about to be replaced becomes the backup. A file that cannot be
    // read is no good save: the backup it would replace is kept instead.
    if (Files::FileExists(file)) {
        auto current = Files::ReadAll(file, 64u << 20);
        // A backup that cannot be written (its place taken by a folder, say) must
        // not stop every save: the new save is still written, atomically.
        if (current && !current.value().empty())
            if (Engine::IoStatus kept = Files::WriteAtomic(BackupPath(file), current.value()); !kept)
                Engine::Log::Error("Cannot keep the previous save as a backup (" + kept.error() +
                                   "); saving without one");
    }
    if (Engine::IoStatus written = Files::WriteAtomic(file, bytes); !written) return written.error();
    return std::nullopt;
}

std::string SaveFileStore::DescribeOnDisk(const std::filesystem::path& file) {
    const std::filesystem::path backup = BackupPath(file);
    if (Files::Length(file).value_or(0) > 0)
        return "the previous save " + file.filename().string() + " is kept";
    if (Files::Length(backup).value_or(0) > 0)
        return "there is no save file, only the backup " + backup.filename().string() +
               ", which the next start loads";
    return "there is neither a save file nor a backup";
}

SaveFileStore::ReadResult SaveFileStore::Read(const std::filesystem::path& file, std::size_t maxBytes) {
    ReadResult r;
    if (!Files::Exists(file)) return r;
    auto read = Files::ReadAll(file, maxBytes);
    if (!read) {
        r.status = ReadResult::Status::Failed;
        r.error = read.error();
        return r;
    }
    r.status = ReadResult::Status::Read;
    r.bytes = std::move(read.value());
    return r;
}

std::optional<std::filesystem::path> SaveFileStore::MoveAside(const std::filesystem::path& file,
                                                              const std::string& suffix) {
    auto moved = Files::MoveToFreeName(file, file.string() + suffix);
    if (!moved) return std::nullopt;
    return moved.value();
}

void SaveFileStore::RemoveLeftovers(const std::filesystem::path& file) {
    Files::RemoveStaleTemporaries(file);
    Files::RemoveStaleTemporaries(BackupPath(file));
}

} // namespace Verdalune::Core
