/*
 * Keeps integer settings in a sorted map and mirrors them to a text file: a header line, then one
 * "key number" line for each entry. The constructor loads the file once; after that, reads come
 * from memory, and a change rewrites the whole file through Files::WriteAtomic. Keys are
 * percent-encoded on the way out and decoded on the way in, so the first space in a line ends the
 * key. Loading is all or nothing: one bad line empties the map.
 */
#include "engine/io/SettingsStore.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"

#include <charconv>

namespace Verdalune::Engine {

namespace {

// Load compares the first line with this text exactly, so changing it makes existing files read as
// damaged.
constexpr std::string_view Header = "verdalune-settings 1";

// Encoder and decoder share this set. It must not take in '%', the space or the line break, which
// have a meaning in the file.
bool Plain(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
}

// Every byte outside a small safe set becomes %XX, so a key never holds a space or a line break.
std::string EncodeKey(std::string_view key) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(key.size());
    for (unsigned char c : key) {
        if (Plain(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            // High half first: a space is 0x20, so "a b" becomes "a%20b".
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

// Takes capital letters only, as EncodeKey writes them; "%2f" is refused.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> DecodeKey(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Both digits must lie inside the text: "%4" is refused, while "%41" just fits and
            // gives "A".
            if (i + 2 >= text.size()) return std::nullopt;
            const int hi = HexDigit(text[i + 1]);
            const int lo = HexDigit(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else if (Plain(static_cast<unsigned char>(c))) {
            out.push_back(c);
        } else {
            return std::nullopt;
        }
    }
    // The limit applies to the decoded key, as in UsableKey; the encoded form can be three times
    // as long.
    if (out.empty() || out.size() > SettingsStore::MaxKeyBytes) return std::nullopt;
    return out;
}

bool UsableKey(std::string_view key) { return !key.empty() && key.size() <= SettingsStore::MaxKeyBytes; }

} // namespace

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) { Load(); }

void SettingsStore::Load() {
    values_.clear();
    // A missing file is a normal first start, with no entries and no error logged.
    if (!file_ || !Files::Exists(*file_)) return;
    Files::RemoveStaleTemporaries(*file_);
    auto text = Files::ReadText(*file_, MaxFileBytes);
    // Returns nothing, so "return damaged(...)" both drops the entries read so far and ends Load.
    auto damaged = [&](const std::string& why) {
        values_.clear();
        Log::Error("Settings store '" + file_->string() + "' is damaged (" + why + "); starting with empty settings");
    };
    if (!text) {
        damaged(text.error());
        return;
    }
    std::string_view rest = text.value();
    std::size_t lineNo = 0;
    while (!rest.empty()) {
        const std::size_t nl = rest.find('\n');
        // Persist ends every line with a line break, so a last line without one means the file was
        // cut short.
        if (nl == std::string_view::npos) return damaged("unfinished last line");
        const std::string_view line = rest.substr(0, nl);
        rest.remove_prefix(nl + 1);
        ++lineNo;
        if (lineNo == 1) {
            if (line != Header) return damaged("unknown header");
            continue;
        }
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos) return damaged("line " + std::to_string(lineNo) + " has no value");
        const auto key = DecodeKey(line.substr(0, space));
        const std::string_view number = line.substr(space + 1);
        int value = 0;
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
        // The number must fill the rest of the line: "-5" is accepted, while "5 ", "+5" and a
        // value too large for int are refused.
        if (!key || ec != std::errc() || end != number.data() + number.size() || number.empty())
            return damaged("line " + std::to_string(lineNo) + " is not a key and a number");
        // If a key appears twice, the later line wins.
        values_[*key] = value;
    }
    if (lineNo == 0) damaged("empty file");
}

// Writes the whole map each time. A failed write is only logged: the map keeps the change, and the
// next write includes it.
void SettingsStore::Persist() const {
    if (!file_) return;
    std::string text(Header);
    text.push_back('\n');
    for (const auto& [key, value] : values_) {
        text += EncodeKey(key);
        text.push_back(' ');
        text += std::to_string(value);
        text.push_back('\n');
    }
    if (IoStatus s = Files::WriteAtomic(*file_, text); !s) Log::Error("Could not write the settings store: " + s.error());
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void SettingsStore::SetInt(std::string_view key, int value) {
    if (!UsableKey(key)) {
        Log::Warning("Settings key refused: empty or longer than " + std::to_string(MaxKeyBytes) + " bytes");
        return;
    }
    auto it = values_.find(key);
    // An unchanged value costs no disk write. A new key is written even when its value is 0, since
    // HasKey tells it from a missing one.
    if (it != values_.end() && it->second == value) return;
    values_[std::string(key)] = value;
    Persist();
}

bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    Persist();
}

// Writes even when the map is already empty, leaving a file with just the header.
void SettingsStore::DeleteAll() {
    values_.clear();
    Persist();
}

} // namespace Verdalune::Engine
