#pragma once
// File access for the game's data: existence checks, bounded whole-file reads and
// atomic replacement (temporary file in the same directory, write, flush to disk,
// rename over the target, flush the directory). A failed replace leaves the old
// target untouched and no temporary file behind. Failures come back as messages.
//
// Tests can make the layer fail or "crash" at a chosen step with FileFaults.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Verdalune::Engine {

class IoStatus {
public:
    static IoStatus Ok() { return IoStatus(); }
    // `code`: the system's error number behind it, when there is one.
    static IoStatus Fail(std::string message, int code = 0) { return IoStatus(std::move(message), code); }
    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }
    int code() const { return code_; }

private:
    IoStatus() = default;
    IoStatus(std::string message, int code) : failed_(true), error_(std::move(message)), code_(code) {}
    bool failed_ = false;
    std::string error_;
    int code_ = 0;
};

template <class T>
class IoResult {
public:
    IoResult(T value) : value_(std::move(value)) {}
    IoResult(IoStatus failure) : error_(failure.error()), code_(failure.code()) {}
    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return *value_; }
    T& value() { return *value_; }
    const std::string& error() const { return error_; }
    int code() const { return code_; }

private:
    std::optional<T> value_;
    std::string error_;
    int code_ = 0;
};

namespace Files {

bool Exists(const std::filesystem::path& path);          // anything at all
bool FileExists(const std::filesystem::path& path);      // a regular file
bool DirectoryExists(const std::filesystem::path& path);
IoStatus CreateDirectories(const std::filesystem::path& path);
std::optional<std::uintmax_t> Length(const std::filesystem::path& path);

// The whole file, refused when larger than maxBytes.
IoResult<std::vector<std::uint8_t>> ReadAll(const std::filesystem::path& path, std::size_t maxBytes);
IoResult<std::string> ReadText(const std::filesystem::path& path, std::size_t maxBytes);

// Replaces target with exactly these bytes, or leaves it as it was.
IoStatus WriteAtomic(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);
IoStatus WriteAtomic(const std::filesystem::path& target, std::string_view text);

// Moves from over to (replacing it) and flushes the directory. Same file system only.
IoStatus Rename(const std::filesystem::path& from, const std::filesystem::path& to);
// Moves from to the first free name of to, to-2, to-3, ... (never replacing
// anything, however many are taken) and flushes the directory; where it went.
IoResult<std::filesystem::path> MoveToFreeName(const std::filesystem::path& from,
                                               const std::filesystem::path& to);
// Removes a file; a missing one is no failure.
IoStatus Remove(const std::filesystem::path& path);
// Removes temporary files a crashed replace of target may have left; returns how many.
int RemoveStaleTemporaries(const std::filesystem::path& target);

} // namespace Files

// The steps of the file layer where a test can inject a fault.
enum class FileStep { Read, Open, Write, Sync, Close, Rename, SyncDirectory };

// While one lives, the file layer fails (or stops dead, as if the process were
// killed) at the chosen steps. Not thread-safe: tests only.
class FileFaults {
public:
    FileFaults();
    ~FileFaults();
    FileFaults(const FileFaults&) = delete;
    FileFaults& operator=(const FileFaults&) = delete;

    // The n-th time step is reached (1 = the next time) it fails the normal way:
    // an error comes back and the temporary file is cleaned up.
    void FailAt(FileStep step, int occurrence = 1);
    // The n-th time step is reached the operation stops there and leaves everything
    // as a killed process would. At Write, bytesWritten bytes reach the file first.
    // From then on every step stops the same way: nothing runs after a kill.
    void CrashAt(FileStep step, int occurrence = 1, std::size_t bytesWritten = 0);
    // The n-th time step is reached the process is killed there (SIGKILL), after
    // bytesWritten bytes at Write: for trials of whole processes.
    void KillAt(FileStep step, int occurrence = 1, std::size_t bytesWritten = 0);
    // KillAt from "STEP:N[:BYTES]" (STEP one of open, write, sync, close, rename,
    // syncdir); false, changing nothing, for any other text.
    bool KillAt(std::string_view rule);
    // How often each step was reached while this lived.
    int Count(FileStep step) const;

    struct Hit {
        bool fail = false;
        bool crash = false;
        bool kill = false;
        std::size_t bytes = 0;
    };
    static Hit Reach(FileStep step); // called by the file layer

private:
    struct Rule {
        FileStep step;
        int occurrence;
        bool crash;
        std::size_t bytes;
        bool kill = false;
    };
    std::vector<Rule> rules_;
    int counts_[7] = {};
    bool stopped_ = false;
    FileFaults* previous_;
};

} // namespace Verdalune::Engine
