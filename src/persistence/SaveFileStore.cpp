#include "persistence/SaveFileStore.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "persistence/SaveSerializer.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <string_view>

namespace Verdalune::Core {

namespace Files = Engine::Files;

namespace {

// Real save files are tens of kilobytes; anything far larger is not one.
constexpr std::size_t MaxSaveBytes = 16u << 20;
constexpr std::size_t MaxCheckBytes = 4096;

// The check file: a header line, one line per save it vouches for, and a line
// with the CRC-32 of everything before it, so that a damaged check file is
// known as such (and the save read as one without a check) rather than taken
// for a damaged save:
//
//     Verdalune save check 1
//     19384 crc32=8a1f03c2
//     19376 crc32=1c0e7b45
//     check=5d2c7a10
constexpr std::string_view CheckHeader = "Verdalune save check 1\n";

struct Entry {
    std::uint64_t length;
    std::uint32_t crc;
    bool operator==(const Entry&) const = default;
};

Entry EntryOf(std::span<const std::uint8_t> bytes) { return Entry{bytes.size(), SaveFileStore::Crc32(bytes)}; }

std::uint32_t CrcOfText(std::string_view text) {
    return SaveFileStore::Crc32(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string CheckText(const std::vector<Entry>& entries) {
    std::string text(CheckHeader);
    char line[48];
    for (const Entry& e : entries) {
        std::snprintf(line, sizeof line, "%llu crc32=%08x\n", static_cast<unsigned long long>(e.length),
                      static_cast<unsigned>(e.crc));
        text += line;
    }
    std::snprintf(line, sizeof line, "check=%08x\n", static_cast<unsigned>(CrcOfText(text)));
    return text + line;
}

template <class T> bool Whole(std::string_view text, T& out, int base) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, base);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// The saves a check file vouches for; none when it is not one whole.
std::optional<std::vector<Entry>> ParseCheck(std::string_view text) {
    if (!text.starts_with(CheckHeader) || !text.ends_with("\n")) return std::nullopt;
    const std::size_t lastLine = text.rfind('\n', text.size() - 2) + 1;
    const std::string_view last = text.substr(lastLine, text.size() - lastLine - 1);
    std::uint32_t crc = 0;
    if (!last.starts_with("check=") || last.size() != 14 || !Whole(last.substr(6), crc, 16) ||
        CrcOfText(text.substr(0, lastLine)) != crc)
        return std::nullopt;
    std::vector<Entry> entries;
    for (std::string_view rest = text.substr(CheckHeader.size(), lastLine - CheckHeader.size()); !rest.empty();) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        const std::size_t space = line.find(" crc32=");
        Entry e{};
        if (space == std::string_view::npos || line.size() != space + 15 || !Whole(line.substr(0, space), e.length, 10) ||
            !Whole(line.substr(space + 7), e.crc, 16))
            return std::nullopt;
        entries.push_back(e);
    }
    if (entries.empty()) return std::nullopt;
    return entries;
}

bool Denied(int code) { return code == EACCES || code == EPERM; }

// A save fit to be kept: it matches its check, or has none and decodes.
bool Good(const SaveFileStore::ReadResult& r) {
    using Check = SaveFileStore::ReadResult::Check;
    if (r.status != SaveFileStore::ReadResult::Status::Read || r.bytes.empty() || r.check == Check::Differs)
        return false;
    return r.check == Check::Matches || SaveSerializer::Deserialize(r.bytes);
}

// Replaces a save and then its check, as one step for whoever reads them: the
// check first, vouching for the new bytes and for `standing` (what is in the file
// now, when that is a good save), so that either file left by a stop matches.
Engine::IoStatus ReplaceChecked(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                                std::span<const std::uint8_t> standing) {
    std::vector<Entry> entries{EntryOf(bytes)};
    if (!standing.empty() && EntryOf(standing) != entries.front()) entries.push_back(EntryOf(standing));
    if (Engine::IoStatus checked = Files::WriteAtomic(SaveFileStore::CheckPath(file), CheckText(entries)); !checked)
        return checked;
    return Files::WriteAtomic(file, bytes);
}

} // namespace

std::filesystem::path SaveFileStore::BackupPath(const std::filesystem::path& file) {
    return file.string() + ".bak";
}

std::filesystem::path SaveFileStore::CheckPath(const std::filesystem::path& file) {
    return file.string() + ".sum";
}

std::uint32_t SaveFileStore::Crc32(std::span<const std::uint8_t> bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::optional<std::string> SaveFileStore::Write(const std::filesystem::path& file,
                                                std::span<const std::uint8_t> bytes) {
    if (file.has_parent_path() && !Files::DirectoryExists(file.parent_path()))
        if (Engine::IoStatus made = Files::CreateDirectories(file.parent_path()); !made) return made.error();
    // The file about to be replaced becomes the backup, when it is a good save: a
    // damaged one is no backup, and the backup it would replace is kept instead.
    ReadResult current;
    if (Files::FileExists(file)) {
        current = Read(file, MaxSaveBytes);
        if (current.status == ReadResult::Status::Failed && current.denied)
            return "the save file cannot be read (" + current.error + "), so it is not replaced";
    }
    const bool keep = Good(current);
    if (keep) {
        const std::filesystem::path backup = BackupPath(file);
        // The backup in place now stays vouched for until the new one is in.
        const ReadResult old = Read(backup, MaxSaveBytes);
        const bool oldStands = old.status == ReadResult::Status::Read && old.check != ReadResult::Check::Differs;
        // A backup that cannot be written (its place taken by a folder, say) must
        // not stop every save: the new save is still written, atomically.
        if (Engine::IoStatus kept = ReplaceChecked(backup, current.bytes,
                                                   oldStands ? std::span<const std::uint8_t>(old.bytes)
                                                             : std::span<const std::uint8_t>());
            !kept)
            Engine::Log::Error("Cannot keep the previous save as a backup (" + kept.error() + "); saving without one");
    }
    if (Engine::IoStatus written =
            ReplaceChecked(file, bytes, keep ? std::span<const std::uint8_t>(current.bytes) : std::span<const std::uint8_t>());
        !written)
        return written.error();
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
        r.denied = Denied(read.code());
        return r;
    }
    r.status = ReadResult::Status::Read;
    r.bytes = std::move(read.value());
    const std::filesystem::path checkFile = CheckPath(file);
    if (!Files::Exists(checkFile)) return r;
    auto text = Files::ReadText(checkFile, MaxCheckBytes);
    if (!text) {
        r.checkNote = "its check file " + checkFile.filename().string() + " cannot be read (" + text.error() + ")";
        return r;
    }
    const std::optional<std::vector<Entry>> entries = ParseCheck(text.value());
    if (!entries) {
        r.checkNote = "its check file " + checkFile.filename().string() + " is damaged";
        return r;
    }
    const Entry here = EntryOf(r.bytes);
    r.check = ReadResult::Check::Differs;
    for (const Entry& e : *entries)
        if (e == here) r.check = ReadResult::Check::Matches;
    return r;
}

std::optional<std::filesystem::path> SaveFileStore::MoveAside(const std::filesystem::path& file,
                                                              const std::string& suffix) {
    auto moved = Files::MoveToFreeName(file, file.string() + suffix);
    if (!moved) return std::nullopt;
    // Its check goes with it: left behind, it would make the next file there look damaged.
    if (Files::Exists(CheckPath(file)))
        if (auto check = Files::MoveToFreeName(CheckPath(file), CheckPath(moved.value())); !check)
            Engine::Log::Warning("Cannot move the check file aside: " + check.error());
    return moved.value();
}

void SaveFileStore::RemoveLeftovers(const std::filesystem::path& file) {
    for (const std::filesystem::path& f : {file, BackupPath(file)}) {
        Files::RemoveStaleTemporaries(f);
        Files::RemoveStaleTemporaries(CheckPath(f));
    }
}

std::optional<std::string> SaveFileStore::Unreadable(const std::filesystem::path& file) {
    for (const std::filesystem::path& f : {file, BackupPath(file)}) {
        const ReadResult r = Read(f, MaxSaveBytes);
        if (r.status == ReadResult::Status::Failed && r.denied)
            return "The save " + f.string() + " cannot be read (" + r.error +
                   "): it is no damage, so it is left as it is; give this user the right to read it and start again";
        // The file is the game: the backup matters only where a start would load it.
        if (r.status == ReadResult::Status::Read && !r.bytes.empty()) return std::nullopt;
    }
    return std::nullopt;
}

} // namespace Verdalune::Core
