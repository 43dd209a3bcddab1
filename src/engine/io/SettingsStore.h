#pragma once
// The persistent settings store: text keys to integers (player preferences,
// one-time markers). Every change is written through at once with an atomic
// replace. Keys are untrusted text: any bytes are stored safely. A damaged store
// file reads as empty (and is logged); it is replaced at the next change. The
// application owns the game's store, in its data directory.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Verdalune::Engine {

class SettingsStore {
public:
    static constexpr std::string_view FileName = "settings.txt";
    static constexpr std::size_t MaxKeyBytes = 1024;
    static constexpr std::size_t MaxFileBytes = 1 << 20;

    SettingsStore() = default;                           // in memory only
    explicit SettingsStore(std::filesystem::path file);  // loads the file now

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    std::size_t Count() const { return values_.size(); }
    // Every key and its value, keys in byte order.
    const std::map<std::string, int, std::less<>>& Entries() const { return values_; }
    const std::optional<std::filesystem::path>& File() const { return file_; }

private:
    void Load();
    void Persist() const;

    std::map<std::string, int, std::less<>> values_;
    std::optional<std::filesystem::path> file_;
};

} // namespace Verdalune::Engine
