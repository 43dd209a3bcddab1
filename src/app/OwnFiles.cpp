#include "app/OwnFiles.h"

#include "app/analytics/LocalAnalytics.h"
#include "engine/io/DirectoryLock.h"
#include "engine/io/SettingsStore.h"
#include "persistence/PersistData.h"

#include <string_view>
#include <system_error>

namespace Verdalune::App {

namespace fs = std::filesystem;

namespace {

// The path with every link and ".." resolved, as far as it exists.
fs::path Resolved(const fs::path& p) {
    std::error_code ec;
    fs::path absolute = fs::absolute(p, ec);
    if (ec) absolute = p;
    fs::path resolved = fs::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal() : resolved;
}

bool Inside(const fs::path& target, const fs::path& dir) {
    auto t = target.begin();
    for (auto d = dir.begin(); d != dir.end(); ++d, ++t)
        if (t == target.end() || *t != *d) return false;
    return true;
}

} // namespace

std::optional<std::string> RefuseOwnFile(const fs::path& dataDirectory, const fs::path& target) {
    if (dataDirectory.empty()) return std::nullopt;
    const fs::path data = Resolved(dataDirectory);
    // A link at the final name is replaced by a write, not followed: the name counts.
    const fs::path where = Resolved(target.has_parent_path() ? target.parent_path() : fs::path(".")) / target.filename();
    const fs::path saves = Core::PersistData::SaveFileIn(data).parent_path();
    const std::string refused = "'" + target.string() + "' is one of the game's own files";
    if (Inside(where, saves)) return refused;
    if (where.parent_path() != data) return std::nullopt;
    const std::string name = where.filename().string();
    for (const std::string_view own : {Engine::SettingsStore::FileName, Analytics::LocalAnalytics::FileName,
                                       Engine::DirectoryLock::FileName})
        if (std::string_view(name).starts_with(own)) return refused; // its temporary files too
    return std::nullopt;
}

} // namespace Verdalune::App
