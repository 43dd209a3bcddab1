#pragma once
// One process at a time in a directory: an exclusive advisory lock (flock) on a
// file in it, held while the object lives and dropped by the system when the
// process ends, however it ends. The holder writes its process id into the file,
// so a process that finds the lock taken can say who has it. The file itself is
// never removed: removing it would let a third process lock a new file while the
// holder still has the old one.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Verdalune::Engine {

class DirectoryLock {
public:
    static constexpr std::string_view FileName = "instance.lock";

    struct Attempt;
    // Takes the lock of an existing directory, without waiting.
    static Attempt Acquire(const std::filesystem::path& directory);

    DirectoryLock(DirectoryLock&& other) noexcept;
    DirectoryLock& operator=(DirectoryLock&& other) noexcept;
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;
    ~DirectoryLock();

    const std::filesystem::path& File() const { return file_; }

private:
    DirectoryLock(int fd, std::filesystem::path file) : fd_(fd), file_(std::move(file)) {}
    int fd_ = -1;
    std::filesystem::path file_;
};

struct DirectoryLock::Attempt {
    std::optional<DirectoryLock> lock; // taken
    bool heldElsewhere = false;        // another open lock has it (maybe in this process)
    std::optional<long> holder;        // the process id the holder wrote, when there is one
    std::string error;                 // why it was not taken, in words
};

} // namespace Verdalune::Engine
