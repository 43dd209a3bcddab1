/*
 * Picks the per-user directories from the environment, creates the chosen one and holds its lock.
 * Ensure comes before Lock, because the lock file is opened inside the directory.
 */
#include "engine/io/DataDirectory.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace Verdalune::Engine {

namespace fs = std::filesystem;

namespace {
fs::path HomeDirectory() {
    // An empty HOME counts as unset, and the user database is asked next.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}
} // namespace

fs::path DataDirectory::Resolve(std::optional<std::string_view> overridePath) {
    if (overridePath && !overridePath->empty()) {
        std::error_code ec;
        // The error code form does not throw for a failed lookup of the current directory; the
        // path is then used as given. From /home/u, "a/../b" becomes /home/u/b, worked out on the
        // text without following links.
        fs::path p = fs::absolute(fs::path(*overridePath), ec);
        return ec ? fs::path(*overridePath) : p.lexically_normal();
    }
    // A relative XDG_DATA_HOME is to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "verdalune";
    const fs::path home = HomeDirectory();
    if (home.empty()) return {};
    return home / ".local" / "share" / "verdalune";
}

fs::path DataDirectory::CacheDirectory() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "verdalune";
    const fs::path home = HomeDirectory();
    if (home.empty()) return {};
    return home / ".cache" / "verdalune";
}

IoStatus DataDirectory::Ensure() const {
    if (path_.empty()) return IoStatus::Fail("No data directory: set --data-dir or HOME");
    return Files::CreateDirectories(path_);
}

// An empty result means the lock is held, also when it was held already; a returned Attempt is a
// failure.
std::optional<DirectoryLock::Attempt> DataDirectory::Lock() {
    if (lock_) return std::nullopt;
    if (path_.empty()) {
        DirectoryLock::Attempt none;
        none.error = "No data directory to lock";
        return none;
    }
    DirectoryLock::Attempt attempt = DirectoryLock::Acquire(path_);
    if (!attempt.lock) return attempt;
    // Shared, so copies made from here on keep the lock too; copies made earlier do not have it.
    lock_ = std::make_shared<const DirectoryLock>(std::move(*attempt.lock));
    return std::nullopt;
}

} // namespace Verdalune::Engine
