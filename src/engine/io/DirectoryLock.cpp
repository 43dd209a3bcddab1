#include "engine/io/DirectoryLock.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace Verdalune::Engine {

namespace {

bool Alive(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

// The process holding a flock on the directory open as dfd, from the system's
// table of locks: "1: FLOCK  ADVISORY  WRITE 4242 fe:00:10971995 0 EOF".
std::optional<long> HolderFromLockTable(int dfd) {
    struct stat st {};
    if (::fstat(dfd, &st) != 0) return std::nullopt;
    std::ifstream table("/proc/locks");
    char device[64];
    std::snprintf(device, sizeof device, "%02x:%02x:%llu", ::major(st.st_dev), ::minor(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    for (std::string line; std::getline(table, line);) {
        if (line.find(" FLOCK ") == std::string::npos || line.find("->") != std::string::npos) continue;
        const std::size_t at = line.find(std::string(" ") + device + " ");
        if (at == std::string::npos) continue;
        const std::size_t start = line.rfind(' ', at - 1) + 1;
        long pid = 0;
        const auto [end, ec] = std::from_chars(line.data() + start, line.data() + at, pid);
        if (ec == std::errc() && end == line.data() + at && pid > 0) return pid;
    }
    return std::nullopt;
}

// The process id a holder wrote, if the file holds one of a living process.
std::optional<long> HolderFromFile(const std::filesystem::path& file) {
    auto text = Files::ReadText(file, 64);
    if (!text) return std::nullopt;
    long pid = 0;
    const std::string& t = text.value();
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), pid);
    if (ec != std::errc() || end == t.data() || !Alive(pid)) return std::nullopt;
    return pid;
}

// Who holds it. The holder writes its id just after it takes the lock, so a
// reader that came in between looks again for a little while.
std::optional<long> Holder(int dfd, const std::filesystem::path& file) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    for (;;) {
        if (auto pid = HolderFromLockTable(dfd)) return pid;
        if (auto pid = HolderFromFile(file)) return pid;
        if (std::chrono::steady_clock::now() >= until) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Puts this process's id in the file by a rename: never through a link, never
// half written, and what stood there (a folder, a pipe) is no obstacle to the hold.
void WriteHolder(const std::filesystem::path& file) {
    Files::RemoveStaleTemporaries(file);
    std::string temp = file.string() + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    const std::string text = std::to_string(static_cast<long>(::getpid())) + "\n";
    const bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (fd >= 0) ::close(fd);
    if (written && ::rename(temp.c_str(), file.c_str()) == 0) return;
    const int err = errno;
    if (fd >= 0) ::unlink(temp.c_str());
    Log::Warning("Cannot note this game's process id in '" + file.string() + "': " + std::strerror(err) +
                 " (the directory is held all the same)");
}

// Takes the lock of fd without waiting: 0, or why not.
int TryLock(int fd) {
    int locked = -1;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    return locked == 0 ? 0 : errno;
}

void HeldElsewhere(DirectoryLock::Attempt& attempt, const std::filesystem::path& directory, int fd,
                   const std::filesystem::path& file) {
    attempt.heldElsewhere = true;
    attempt.holder = Holder(fd, file);
    attempt.error = "'" + directory.string() + "' is in use by " +
                    (attempt.holder ? "process " + std::to_string(*attempt.holder)
                                    : std::string("another process (its process id cannot be found)"));
}

} // namespace

DirectoryLock::Attempt DirectoryLock::Acquire(const std::filesystem::path& directory) {
    Attempt attempt;
    const std::filesystem::path file = directory / FileName;
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        attempt.error = "cannot open the directory '" + directory.string() + "' to hold it: " + std::strerror(errno);
        return attempt;
    }
    const int err = TryLock(fd);
    if (err == 0) {
        WriteHolder(file);
        attempt.lock.emplace(DirectoryLock(fd, directory));
        return attempt;
    }
    if (err == EWOULDBLOCK) {
        HeldElsewhere(attempt, directory, fd, file);
        ::close(fd);
        return attempt;
    }
    ::close(fd);
    // Some file systems (NFS) lock only what is open for writing, which a
    // directory never is: there every game holds the file instead, opened as a
    // plain file of its own (never through a link), its id written in place.
    const int own = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    struct stat st {};
    const bool plain = own >= 0 && ::fstat(own, &st) == 0 && S_ISREG(st.st_mode);
    const int fileErr = plain ? TryLock(own) : EINVAL;
    if (plain && fileErr == 0) {
        const std::string text = std::to_string(static_cast<long>(::getpid())) + "\n";
        if (::ftruncate(own, 0) != 0 ||
            ::pwrite(own, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()))
            Log::Warning("Cannot note this game's process id in '" + file.string() + "'");
        Log::Warning("The directory '" + directory.string() + "' cannot be locked here (" + std::strerror(err) +
                     "); its file " + std::string(FileName) + " is held instead");
        attempt.lock.emplace(DirectoryLock(own, directory));
        return attempt;
    }
    if (plain && fileErr == EWOULDBLOCK)
        HeldElsewhere(attempt, directory, own, file);
    else
        attempt.error = "cannot hold the directory '" + directory.string() + "': " + std::strerror(err);
    if (own >= 0) ::close(own);
    return attempt;
}

DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), directory_(std::move(other.directory_)) {}

DirectoryLock& DirectoryLock::operator=(DirectoryLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        directory_ = std::move(other.directory_);
    }
    return *this;
}

// Closing the only descriptor of the open directory drops the lock.
DirectoryLock::~DirectoryLock() {
    if (fd_ >= 0) ::close(fd_);
}

} // namespace Verdalune::Engine
