#pragma once
// One process at a time in a directory: an exclusive advisory lock (flock) on
// the directory itself, held while the object lives and dropped by the system
// when the process ends, however it ends. No file operation can replace what is
// locked: renaming or removing a file in the directory leaves the hold as it is.
// Beside it the holder keeps its process id in the file `instance.lock` (put in
// place by a rename, so a reader never sees it half written), and a process that
// finds the directory taken names the holder: the system's table of locks says
// who holds it, the file where that table cannot be read. Where the file system
// locks only what is open for writing (NFS), every game holds that file instead.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Verdalune::Engine {

class DirectoryLock {
public:
    // The holder's process id, for the ones it keeps out. Informative only: the
    // lock holds whatever becomes of this file.
    static constexpr std::string_view FileName = "instance.lock";

    struct Attempt;
    // Takes the lock of an existing directory, without waiting.
    static Attempt Acquire(const std::filesystem::path& directory);

    DirectoryLock(DirectoryLock&& other) noexcept;
    DirectoryLock& operator=(DirectoryLock&& other) noexcept;
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;
    ~DirectoryLock();

    const std::filesystem::path& Directory() const { return directory_; }

private:
    DirectoryLock(int fd, std::filesystem::path directory) : fd_(fd), directory_(std::move(directory)) {}
    int fd_ = -1;
    std::filesystem::path directory_;
};

struct DirectoryLock::Attempt {
    std::optional<DirectoryLock> lock; // taken
    bool heldElsewhere = false;        // another open lock has it (maybe in this process)
    std::optional<long> holder;        // the holder's process id, when it can be found
    std::string error;                 // why it was not taken, in words
};

} // namespace Verdalune::Engine
