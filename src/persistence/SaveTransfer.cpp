/*
 * Carries a save across machines: turns its bytes into base64 text under a header line and back,
 * and picks, checks and installs save files. An import is read, unwrapped from text if it begins
 * with the text header, then decoded as a trial; the decoded record is dropped and the bytes
 * themselves are passed on. An export takes the first usable file of the save and its backup. No
 * state is kept between calls, and a refusal travels back as an error message.
 */
#include "persistence/SaveTransfer.h"

#include "engine/io/Files.h"
#include "persistence/SaveFileStore.h"

#include <charconv>
#include <cstdio>

namespace Verdalune::Core {

namespace Files = Engine::Files;

namespace {

constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// A multiple of 4, so a line is full exactly at the end of a group: 76 characters are 19 groups,
// or 57 bytes.
constexpr std::size_t LineChars = 76;
constexpr int TextVersion = 1;

// The inverse of Alphabet, or -1 for a character outside it. '=' gives -1 too, so the caller must
// deal with padding first.
int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
    return s;
}

// Parses a number only if it fills the whole text: from_chars stops quietly at the first character
// that does not fit, so "12x" is caught by comparing the end. Empty text and values too large for
// T fail as well.
template <class T>
bool Whole(std::string_view text, T& out, int base = 10) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, base);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// The reason must not be empty, since an empty error is what marks Bytes as good.
SaveTransfer::Bytes Refused(std::string why) {
    SaveTransfer::Bytes b;
    b.error = std::move(why);
    return b;
}

} // namespace

std::filesystem::path SaveTransfer::BackupPathOf(const std::filesystem::path& saveFile) {
    return SaveFileStore::BackupPath(saveFile);
}

std::uint32_t SaveTransfer::Crc32(std::span<const std::uint8_t> bytes) { return SaveFileStore::Crc32(bytes); }

std::string SaveTransfer::ToText(std::span<const std::uint8_t> bytes) {
    char header[96];
    std::snprintf(header, sizeof header, "%.*s %d %zu crc32=%08x\n", static_cast<int>(TextHeader.size()),
                  TextHeader.data(), TextVersion, bytes.size(), static_cast<unsigned>(Crc32(bytes)));
    std::string out = header;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes make 24 bits, cut into four 6-bit indexes; bytes past the end count as zero
        // and their characters become '='. A lone byte 77 gives indexes 19 and 16, so "TQ==".
        const std::uint32_t n = static_cast<std::uint32_t>(bytes[i]) << 16 |
                                (i + 1 < bytes.size() ? static_cast<std::uint32_t>(bytes[i + 1]) << 8 : 0) |
                                (i + 2 < bytes.size() ? static_cast<std::uint32_t>(bytes[i + 2]) : 0);
        line += Alphabet[(n >> 18) & 63];
        line += Alphabet[(n >> 12) & 63];
        line += i + 1 < bytes.size() ? Alphabet[(n >> 6) & 63] : '=';
        line += i + 2 < bytes.size() ? Alphabet[n & 63] : '=';
        if (line.size() >= LineChars) {
            out += line + "\n";
            line.clear();
        }
    }
    if (!line.empty()) out += line + "\n";
    return out;
}

SaveTransfer::Bytes SaveTransfer::FromText(std::string_view text) {
    text = Trimmed(text);
    const std::size_t lineEnd = text.find('\n');
    // Trimming also drops the CR of a CR LF line end. With no line break at all, the whole text is
    // the header and the body is empty.
    const std::string_view header = Trimmed(text.substr(0, lineEnd));
    const std::string_view body = lineEnd == std::string_view::npos ? std::string_view() : text.substr(lineEnd + 1);
    if (!header.starts_with(TextHeader))
        return Refused("the text is not a save: it does not begin with \"" + std::string(TextHeader) + "\"");
    // "<version> <length> crc32=<8 hex digits>"
    std::string_view rest = Trimmed(header.substr(TextHeader.size()));
    std::string_view fields[3];
    // A missing field comes out empty and fails its check below; a fourth one stays in rest, which
    // must end up empty.
    for (auto& field : fields) {
        const std::size_t space = rest.find(' ');
        field = rest.substr(0, space);
        rest = space == std::string_view::npos ? std::string_view() : Trimmed(rest.substr(space));
    }
    int version = 0;
    std::size_t length = 0;
    std::uint32_t crc = 0;
    // 14 characters are the 6 of "crc32=" and exactly 8 hex digits.
    if (!Whole(fields[0], version) || !Whole(fields[1], length) || !fields[2].starts_with("crc32=") ||
        fields[2].size() != 14 || !Whole(fields[2].substr(6), crc, 16) || !rest.empty())
        return Refused("the save's header line is damaged");
    if (version != TextVersion)
        return Refused("the save is written in a newer form (" + std::to_string(version) + ") than this game reads");
    // Must come before the reserve below, so that a header's claim alone cannot ask for more than
    // MaxSaveBytes.
    if (length > MaxSaveBytes) return Refused("the save claims " + std::to_string(length) + " bytes: too large");

    std::vector<std::uint8_t> bytes;
    bytes.reserve(length);
    std::uint32_t group = 0;
    int held = 0, padding = 0;
    for (char c : body) {
        if (Blank(c)) continue;
        // Padding is only counted here; a base64 character after it is refused below.
        if (c == '=') {
            ++padding;
            continue;
        }
        const int v = Sextet(c);
        if (v < 0 || padding > 0) return Refused("the save's text is damaged (a character that is not base64)");
        group = group << 6 | static_cast<std::uint32_t>(v);
        if (++held == 4) {
            bytes.push_back(static_cast<std::uint8_t>(group >> 16));
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
            bytes.push_back(static_cast<std::uint8_t>(group));
            group = 0;
            held = 0;
        }
        // Tested during the loop, so an overlong body stops within one group of the stated length
        // instead of being decoded to its end.
        if (bytes.size() > length) return Refused("the save's text is longer than its header says");
    }
    // The last group must be complete once its padding is counted: "TQ==" leaves 2 held and 2
    // padding, while full groups leave 0 and 0.
    if (held + padding != 0 && held + padding != 4) return Refused("the save's text is cut short");
    // Three characters hold 18 bits, of which the low 2 are filler; two hold 12, with 4 filler.
    // For "TQ==" the group is 19 * 64 + 16 = 1232, and 1232 >> 4 gives back 77.
    if (held == 3) {
        bytes.push_back(static_cast<std::uint8_t>(group >> 10));
        bytes.push_back(static_cast<std::uint8_t>(group >> 2));
    } else if (held == 2) {
        bytes.push_back(static_cast<std::uint8_t>(group >> 4));
    } else if (held == 1) {
        return Refused("the save's text is cut short");
    }
    // Catches text cut exactly between two groups, which the padding test above cannot see.
    if (bytes.size() != length)
        return Refused("the save's text holds " + std::to_string(bytes.size()) + " bytes, not the " +
                       std::to_string(length) + " its header says: it is cut short or damaged");
    if (Crc32(bytes) != crc) return Refused("the save's checksum does not match: the text was changed or damaged");
    Bytes out;
    out.bytes = std::move(bytes);
    return out;
}

SaveTransfer::Bytes SaveTransfer::Unwrap(std::vector<std::uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The text view points into bytes, so it must not be used once they are moved out below.
    if (Trimmed(text).starts_with(TextHeader)) return FromText(text);
    Bytes out;
    out.bytes = std::move(bytes);
    return out;
}

SaveDecodeResult SaveTransfer::Check(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        SaveDecodeResult empty;
        empty.error = "it is empty";
        return empty;
    }
    return SaveSerializer::Deserialize(bytes);
}

// Tries the save, then its backup, and returns the first that passes, with its bytes as read. A
// missing file leaves why alone, so a damaged save with no backup still reports its own fault; if
// both fail, the backup's reason is the one returned.
SaveTransfer::Bytes SaveTransfer::CurrentSave(const std::filesystem::path& saveFile) {
    std::string why;
    for (const std::filesystem::path& file : {saveFile, SaveFileStore::BackupPath(saveFile)}) {
        SaveFileStore::ReadResult read = SaveFileStore::Read(file, MaxSaveBytes);
        if (read.status == SaveFileStore::ReadResult::Status::Missing) continue;
        if (read.status == SaveFileStore::ReadResult::Status::Failed) {
            // A save this user may not read is no damage: an older backup is not
            // handed out in its place.
            if (read.denied) return Refused(read.error);
            why = read.error;
            continue;
        }
        if (read.check == SaveFileStore::ReadResult::Check::Differs) {
            why = file.filename().string() + " does not match its check file: it was changed or damaged";
            continue;
        }
        if (SaveDecodeResult decoded = Check(read.bytes); !decoded) {
            why = file.filename().string() + " cannot be read (" + decoded.error + ")";
            continue;
        }
        Bytes out;
        out.bytes = std::move(read.bytes);
        return out;
    }
    // An empty reason here means that neither file exists.
    return Refused(why.empty() ? "there is no save yet: play first" : why);
}

SaveTransfer::Bytes SaveTransfer::ReadImport(const std::filesystem::path& file) {
    if (Files::DirectoryExists(file)) return Refused("'" + file.string() + "' is a folder");
    auto read = Files::ReadAll(file, MaxSaveBytes);
    if (!read) return Refused(read.error());
    // Unwrapping comes before the check because the decoder takes save bytes, not their text form;
    // the caller gets the unwrapped bytes.
    Bytes unwrapped = Unwrap(std::move(read.value()));
    if (!unwrapped) return unwrapped;
    if (SaveDecodeResult decoded = Check(unwrapped.bytes); !decoded)
        return Refused("'" + file.filename().string() + "' is not a save this game can read (" + decoded.error + ")");
    return unwrapped;
}

std::optional<std::string> SaveTransfer::Install(const std::filesystem::path& saveFile,
                                                 std::span<const std::uint8_t> bytes) {
    // Checked here again whatever the caller did, so bytes that do not decode never reach the
    // write. Text is not unwrapped here and must go through Unwrap first.
    if (SaveDecodeResult decoded = Check(bytes); !decoded) return "not a save this game can read (" + decoded.error + ")";
    return SaveFileStore::Write(saveFile, bytes);
}

} // namespace Verdalune::Core
