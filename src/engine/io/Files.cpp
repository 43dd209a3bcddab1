/*
 * Reads, writes, moves and removes files. WriteAtomic fills a temporary file beside the target,
 * flushes and closes it, and renames it over the target, so the old content stands until the new
 * is complete. Reading, writing and moving call FileFaults::Reach before their steps, which counts
 * them and can make a chosen one fail, stop or kill the process. The temporary name made in
 * WriteAtomic is the pattern RemoveStaleTemporaries looks for, so the two must change together.
 */
#include "engine/io/Files.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <utility>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Verdalune::Engine {

namespace fs = std::filesystem;

namespace {

// The fault object now in force, or null. Each FileFaults puts itself here and restores its
// predecessor when it ends, so nested ones must end in the reverse order of their making.
FileFaults*& ActiveFaults() {
    static FileFaults* active = nullptr;
    return active;
}

std::string Describe(std::string_view what, const fs::path& path, int err) {
    return std::string(what) + " '" + path.string() + "': " + std::strerror(err);
}

IoStatus Injected(std::string_view what, const fs::path& path) {
    return IoStatus::Fail(std::string(what) + " '" + path.string() + "': injected failure");
}

const char* TempMarker = ".tmp-";

fs::path DirectoryOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

// Flushes a directory's entries (a rename in it) to disk.
bool SyncDirectory(const fs::path& dir) {
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return false;
    const bool synced = ::fsync(dfd) == 0;
    ::close(dfd);
    return synced;
}

// Closes and removes the temporary file of a failed replace.
void Discard(int& fd, const fs::path& temp) {
    // Closing and unlinking can change errno, so callers save it first. Setting the caller's fd to
    // -1 prevents a second close.
    if (fd >= 0) ::close(fd);
    fd = -1;
    ::unlink(temp.c_str());
}

} // namespace

// ---- fault injection ----

FileFaults::FileFaults() : previous_(ActiveFaults()) { ActiveFaults() = this; }
FileFaults::~FileFaults() { ActiveFaults() = previous_; }

// Occurrences count from 1, because Reach raises the counter before it compares; a rule for 0
// would never match.
void FileFaults::FailAt(FileStep step, int occurrence) { rules_.push_back(Rule{step, occurrence, false, 0}); }
void FileFaults::CrashAt(FileStep step, int occurrence, std::size_t bytesWritten) {
    rules_.push_back(Rule{step, occurrence, true, bytesWritten});
}
void FileFaults::KillAt(FileStep step, int occurrence, std::size_t bytesWritten) {
    rules_.push_back(Rule{step, occurrence, true, bytesWritten, true});
}

bool FileFaults::KillAt(std::string_view rule) {
    // Read has no name here, so a rule such as read:1 is refused.
    static constexpr std::pair<std::string_view, FileStep> Steps[] = {
        {"open", FileStep::Open},   {"write", FileStep::Write},   {"sync", FileStep::Sync},
        {"close", FileStep::Close}, {"rename", FileStep::Rename}, {"syncdir", FileStep::SyncDirectory}};
    const std::size_t colon = rule.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view name = rule.substr(0, colon);
    std::string_view rest = rule.substr(colon + 1);
    const std::size_t second = rest.find(':');
    const std::string_view count = rest.substr(0, second);
    // The byte count is optional: write:2:100 stops the second write after 100 bytes, sync:1 means
    // 0 bytes, and write:2: with nothing after the last colon is refused.
    const std::string_view bytes = second == std::string_view::npos ? std::string_view("0") : rest.substr(second + 1);
    const auto whole = [](std::string_view text, auto& out) {
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return !text.empty() && ec == std::errc() && end == text.data() + text.size();
    };
    int occurrence = 0;
    std::size_t written = 0;
    if (!whole(count, occurrence) || occurrence < 1 || !whole(bytes, written)) return false;
    for (const auto& [stepName, step] : Steps)
        if (stepName == name) {
            KillAt(step, occurrence, written);
            return true;
        }
    return false;
}

int FileFaults::Count(FileStep step) const { return counts_[static_cast<int>(step)]; }

// Counts each arrival at a step and says what should happen there. Only the innermost FileFaults
// counts, and its first matching rule wins.
FileFaults::Hit FileFaults::Reach(FileStep step) {
    FileFaults* f = ActiveFaults();
    if (!f) return {};
    const int n = ++f->counts_[static_cast<int>(step)];
    if (f->stopped_) return Hit{false, true, 0}; // nothing runs after a kill
    for (const Rule& r : f->rules_) {
        if (r.step != step || r.occurrence != n) continue;
        // A write is killed part way, once its bytes are out.
        if (r.kill && step != FileStep::Write) ::kill(::getpid(), SIGKILL);
        // A plain failure leaves later steps running as usual; a crash makes every later step
        // report a crash while this object is in force, as if the process were gone.
        f->stopped_ = r.crash;
        return Hit{!r.crash, r.crash, r.kill, r.bytes};
    }
    return {};
}

// ---- queries ----

namespace Files {

bool Exists(const fs::path& path) {
    std::error_code ec;
    // The link itself is looked at, not its target, so a dangling link exists too. RenameNoReplace
    // needs this, as a rename would replace such a link.
    return fs::exists(fs::symlink_status(path, ec));
}

bool FileExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool DirectoryExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

IoStatus CreateDirectories(const fs::path& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return IoStatus::Ok();
    fs::create_directories(path, ec);
    if (ec || !fs::is_directory(path)) {
        return IoStatus::Fail("Cannot create directory '" + path.string() + "': " + (ec ? ec.message() : "not a directory"));
    }
    return IoStatus::Ok();
}

std::optional<std::uintmax_t> Length(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    return size;
}

IoResult<std::vector<std::uint8_t>> ReadAll(const fs::path& path, std::size_t maxBytes) {
    if (const FileFaults::Hit hit = FileFaults::Reach(FileStep::Read); hit.fail || hit.crash)
        return Injected("Cannot read", path);
    // Non-blocking open, so a pipe put in place of a file cannot hang the game.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int err = errno;
        return IoStatus::Fail(Describe("Cannot open", path, err), err);
    }
    struct stat st {};
    // Checking the open descriptor rather than the path means the file examined is the file read,
    // even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return IoStatus::Fail("Cannot read '" + path.string() + "': not a regular file");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return IoStatus::Fail("Cannot read '" + path.string() + "': larger than " + std::to_string(maxBytes) + " bytes");
    }
    std::vector<std::uint8_t> data;
    // For a 10-byte file the buffer holds 11: once 10 bytes are in, the next read returns 0 and
    // ends the loop without growing the buffer.
    data.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    // One byte more than expected tells a file that grew past the bound meanwhile.
    while (true) {
        if (got == data.size()) {
            if (data.size() > maxBytes) {
                ::close(fd);
                return IoStatus::Fail("Cannot read '" + path.string() + "': larger than " + std::to_string(maxBytes) + " bytes");
            }
            // Doubles up to one byte past the bound. With maxBytes 100 and a file that was 10
            // bytes long at first, the sizes go 11, 22, 44, 88, 101; filling 101 proves the file
            // too large.
            data.resize(std::min(maxBytes + 1, data.size() * 2));
        }
        const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            return IoStatus::Fail(Describe("Cannot read", path, err));
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got > maxBytes) {
        return IoStatus::Fail("Cannot read '" + path.string() + "': larger than " + std::to_string(maxBytes) + " bytes");
    }
    data.resize(got);
    return data;
}

IoResult<std::string> ReadText(const fs::path& path, std::size_t maxBytes) {
    auto bytes = ReadAll(path, maxBytes);
    if (!bytes) return IoStatus::Fail(bytes.error());
    return std::string(bytes.value().begin(), bytes.value().end());
}

IoStatus WriteAtomic(const fs::path& target, std::string_view text) {
    return WriteAtomic(target, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// The temporary file lies in the target's directory because rename works only within one file
// system. The result has the owner-only mode mkostemp gives it, whatever mode the old file had.
// When a step up to the rename fails, the temporary is removed; on a simulated crash it stays, as
// a real one would leave it.
IoStatus WriteAtomic(const fs::path& target, std::span<const std::uint8_t> bytes) {
    if (target.filename().empty()) return IoStatus::Fail("Cannot write '" + target.string() + "': not a file name");
    // Only a file (or a link, which the rename replaces, never follows) gives way to
    // the new one: a folder, a pipe, a socket or a device stays as it is.
    if (struct stat st {}; ::lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
        return IoStatus::Fail("Cannot write '" + target.string() + "': " +
                                  (S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a plain file"),
                              S_ISDIR(st.st_mode) ? EISDIR : EEXIST);
    const fs::path dir = DirectoryOf(target);
    // For save.json this gives save.json.tmp-XXXXXX; mkostemp overwrites the six X in place, so
    // temp is copied from it only afterwards.
    std::string pattern = (dir / (target.filename().string() + TempMarker + "XXXXXX")).string();

    FileFaults::Hit hit = FileFaults::Reach(FileStep::Open);
    if (hit.crash) return Injected("Stopped before creating a temporary file for", target);
    if (hit.fail) return Injected("Cannot create a temporary file for", target);
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return IoStatus::Fail(Describe("Cannot create a temporary file in", dir, errno));
    const fs::path temp = pattern;

    hit = FileFaults::Reach(FileStep::Write);
    if (hit.fail) {
        Discard(fd, temp);
        return Injected("Cannot write", temp);
    }
    // A crash rule of 5 bytes on a 12-byte write puts out 5; one of 100 is capped at 12.
    const std::size_t limit = hit.crash ? std::min(hit.bytes, bytes.size()) : bytes.size();
    std::size_t done = 0;
    while (done < limit) {
        const ssize_t n = ::write(fd, bytes.data() + done, limit - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            Discard(fd, temp);
            return IoStatus::Fail(Describe("Cannot write", temp, err));
        }
        done += static_cast<std::size_t>(n);
    }
    // Reach holds back the kill for a write, so that the partial bytes are in the file first.
    if (hit.kill) ::kill(::getpid(), SIGKILL);
    if (hit.crash) {
        ::close(fd); // a killed process leaves the partial file where it is
        return Injected("Stopped while writing", temp);
    }

    // The data must be on disk before the rename; otherwise a power cut could leave the target's
    // name on an empty or partial file.
    hit = FileFaults::Reach(FileStep::Sync);
    if (hit.crash) {
        ::close(fd);
        return Injected("Stopped before flushing", temp);
    }
    if (hit.fail || ::fsync(fd) != 0) {
        const int err = errno;
        Discard(fd, temp);
        return hit.fail ? Injected("Cannot flush", temp) : IoStatus::Fail(Describe("Cannot flush", temp, err));
    }
    hit = FileFaults::Reach(FileStep::Close);
    if (hit.crash) {
        ::close(fd);
        return Injected("Stopped before closing", temp);
    }
    const int closed = hit.fail ? -1 : ::close(fd);
    // On Linux a failed close still frees the descriptor, so it must not be closed again; after an
    // injected failure it is still open and Discard closes it.
    if (!hit.fail) fd = -1;
    if (closed != 0) {
        const int err = errno;
        Discard(fd, temp);
        return hit.fail ? Injected("Cannot close", temp) : IoStatus::Fail(Describe("Cannot close", temp, err));
    }

    hit = FileFaults::Reach(FileStep::Rename);
    if (hit.crash) return Injected("Stopped before replacing", target);
    if (hit.fail || ::rename(temp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        Discard(fd, temp);
        return hit.fail ? Injected("Cannot replace", target) : IoStatus::Fail(Describe("Cannot replace", target, err));
    }

    // The new content is in place; a failed directory flush only weakens durability.
    hit = FileFaults::Reach(FileStep::SyncDirectory);
    // The rename has already happened here: the call reports failure although the target holds the
    // new content.
    if (hit.crash) return Injected("Stopped before flushing the directory of", target);
    if (hit.fail || !SyncDirectory(dir))
        Log::Warning("Could not flush directory '" + dir.string() + "' after writing " + target.filename().string());
    return IoStatus::Ok();
}

IoStatus Rename(const fs::path& from, const fs::path& to) {
    FileFaults::Hit hit = FileFaults::Reach(FileStep::Rename);
    if (hit.fail || hit.crash) return Injected("Cannot move", from);
    if (::rename(from.c_str(), to.c_str()) != 0) return IoStatus::Fail(Describe("Cannot move", from, errno));
    const fs::path dir = DirectoryOf(to);
    if (!SyncDirectory(dir)) Log::Warning("Could not flush directory '" + dir.string() + "' after a move");
    return IoStatus::Ok();
}

namespace {

// rename() that fails with EEXIST instead of replacing. Where the file system
// cannot do that in one step, a check first (the caller holds the directory).
int RenameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // EINVAL means the file system does not support the flag, ENOSYS that the kernel lacks the
    // call. Other errors, EEXIST among them, go to the caller in errno.
    if (errno != EINVAL && errno != ENOSYS) return -1;
    if (Exists(to)) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

} // namespace

IoResult<fs::path> MoveToFreeName(const fs::path& from, const fs::path& to) {
    FileFaults::Hit hit = FileFaults::Reach(FileStep::Rename);
    if (hit.fail || hit.crash) return Injected("Cannot move", from);
    fs::path target = to;
    // If log is taken, log-2 is tried, then log-3 and so on. Only EEXIST leads to another try; the
    // fault step counts once however many tries are made.
    for (long n = 2; RenameNoReplace(from, target) != 0; ++n) {
        if (errno != EEXIST) return IoStatus::Fail(Describe("Cannot move", from, errno));
        target = to.string() + "-" + std::to_string(n);
    }
    const fs::path dir = DirectoryOf(target);
    if (!SyncDirectory(dir)) Log::Warning("Could not flush directory '" + dir.string() + "' after a move");
    return target;
}

IoStatus Remove(const fs::path& path) {
    // A file already gone counts as removed. unlink takes away a link itself, not what it points
    // to.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return IoStatus::Fail(Describe("Cannot remove", path, errno));
    return IoStatus::Ok();
}

// A temporary still being written matches as well, so call this only while no one is writing the
// target.
int RemoveStaleTemporaries(const fs::path& target) {
    const fs::path dir = DirectoryOf(target);
    const std::string prefix = target.filename().string() + TempMarker;
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // For save.json the prefix save.json.tmp- has 14 characters, so only names of 20 match;
        // save.json.tmp-old is left alone.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
            it->is_regular_file(ec) && ::unlink(it->path().c_str()) == 0)
            ++removed;
    }
    return removed;
}

} // namespace Files

} // namespace Verdalune::Engine
