#include "engine/io/DirectoryLock.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Verdalune::Engine {

namespace {

// The process id a holder wrote, if the file starts with one.
std::optional<long> ReadHolder(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return std::nullopt;
    long pid = 0;
    const auto [end, ec] = std::from_chars(text, text + n, pid);
    if (ec != std::errc() || end == text || pid <= 0) return std::nullopt;
    return pid;
}

// Replaces the file's content with this process's id. Only informative: the
// lock holds whether or not it is written.
bool WriteHolder(int fd) {
    const std::string text = std::to_string(static_cast<long>(::getpid())) + "\n";
    return ::ftruncate(fd, 0) == 0 &&
           ::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
}

} // namespace

DirectoryLock::Attempt DirectoryLock::Acquire(const std::filesystem::path& directory) {
    Attempt attempt;
    const std::filesystem::path file = directory / FileName;
    // Non-blocking open, so that a pipe put in place of the file cannot hang the start.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) {
        attempt.error = "cannot open the lock file '" + file.string() + "': " + std::strerror(errno);
        return attempt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        attempt.error = "the lock file '" + file.string() + "' is not a regular file";
        return attempt;
    }
    int locked = -1;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) {
            attempt.heldElsewhere = true;
            attempt.holder = ReadHolder(fd);
            attempt.error =
                "'" + directory.string() + "' is in use by " +
                (attempt.holder ? "process " + std::to_string(*attempt.holder) : "another process");
        } else {
            attempt.error = "cannot lock '" + file.string() + "': " + std::strerror(err);
        }
        ::close(fd);
        return attempt;
    }
    WriteHolder(fd);
    attempt.lock.emplace(DirectoryLock(fd, file));
    return attempt;
}

DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), file_(std::move(other.file_)) {}

DirectoryLock& DirectoryLock::operator=(DirectoryLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        file_ = std::move(other.file_);
    }
    return *this;
}

// Closing the only descriptor of the open file drops the lock.
DirectoryLock::~DirectoryLock() {
    if (fd_ >= 0) ::close(fd_);
}

} // namespace Verdalune::Engine
