#pragma once
// A fresh directory for one test, removed afterwards.

#include <filesystem>
#include <random>
#include <string>

class TempDir {
public:
    TempDir() : TempDir(std::filesystem::temp_directory_path()) {}
    // One under `base` (a memory file system, for a test that saves thousands of times).
    explicit TempDir(const std::filesystem::path& base) {
        std::random_device rd;
        path_ = base / ("verdalune-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    std::size_t EntryCount() const {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(path_)) ++n;
        return n;
    }

private:
    std::filesystem::path path_;
};
