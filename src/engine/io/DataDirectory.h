#pragma once
// Where the game keeps its files (save, settings store, analytics log): the
// --data-dir setting when given, else the per-user data directory
// ($XDG_DATA_HOME/verdalune, else ~/.local/share/verdalune). The application
// chooses it once and hands it to whoever keeps files there.

#include "engine/io/DirectoryLock.h"
#include "engine/io/Files.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace Verdalune::Engine {

class DataDirectory {
public:
    // None: nothing can be kept (no --data-dir and no home directory).
    DataDirectory() = default;
    explicit DataDirectory(std::filesystem::path path) : path_(std::move(path)) {}

    // The directory to use; empty when none can be found (no override, no home).
    static std::filesystem::path Resolve(std::optional<std::string_view> overridePath);
    // Where files that only save time are kept (pictures painted once):
    // $XDG_CACHE_HOME/verdalune, else ~/.cache/verdalune; empty without a home.
    static std::filesystem::path CacheDirectory();

    const std::filesystem::path& Path() const { return path_; }
    bool Empty() const { return path_.empty(); }
    // Makes sure the directory exists.
    IoStatus Ensure() const;

    // Takes the (existing) directory for this process, until this object and its
    // copies are gone: whoever keeps files here may then tidy what an interrupted
    // write left, knowing no other process is writing. Why not, when it cannot.
    std::optional<DirectoryLock::Attempt> Lock();
    bool Locked() const { return lock_ != nullptr; }
    // Lets the directory go (once its copies are gone too): the game has closed.
    void Unlock() { lock_.reset(); }

private:
    std::filesystem::path path_;
    std::shared_ptr<const DirectoryLock> lock_;
};

} // namespace Verdalune::Engine
