#include "art/ArtCache.h"

#include "art/PaintSurface.h"
#include "engine/core/Log.h"
#include "engine/render/Png.h"

#include <cstdio>
#include <system_error>

namespace Verdalune::Art {

namespace {

// Bump when the look of any picture changes without the executable changing.
constexpr std::string_view kArtRevision = "art-4";

// Zero padding keeps the width at 16 digits, which IsCacheFileName relies on: 255 gives
// 00000000000000ff. The 17th byte holds the terminator.
std::string Hex16(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// Size and modification time stand in for the contents. A missing file gives "none", so a font
// that appears later also changes the version.
std::string FileStamp(const std::filesystem::path& p) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(p, ec);
    if (ec) return "none";
    const auto time = std::filesystem::last_write_time(p, ec);
    if (ec) return std::to_string(size);
    return std::to_string(size) + ":" + std::to_string(time.time_since_epoch().count());
}

// 16 digits, a dash and 16 digits make 33 characters, and ".png" makes 37. Only names of this
// shape may be deleted, so unrelated files in the directory stay.
bool IsCacheFileName(const std::string& name) {
    // <16 hex>-<16 hex>.png
    if (name.size() != 37 || name[16] != '-' || name.substr(33) != ".png") return false;
    for (std::size_t i = 0; i < 33; ++i)
        if (i != 16 && !std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

} // namespace

ArtCache::ArtCache(std::filesystem::path directory, std::string version)
    : dir_(std::move(directory)), versionTag_(Hex16(HashName(version))) {}

std::string ArtCache::BuildVersion(const std::string& emojiFontPath) {
    return std::string(kArtRevision) + "|" + FileStamp("/proc/self/exe") + "|" + FileStamp(emojiFontPath);
}

std::filesystem::path ArtCache::PathOf(std::string_view key) const {
    return dir_ / (versionTag_ + "-" + Hex16(HashName(key)) + ".png");
}

std::optional<Engine::Bitmap> ArtCache::Load(std::string_view key) const {
    const auto path = PathOf(key);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    auto b = Engine::LoadPng(path.string());
    if (!b || b->Empty()) return std::nullopt; // a broken file is painted again and replaced
    return b;
}

void ArtCache::Save(std::string_view key, const Engine::Bitmap& bitmap) {
    if (bitmap.Empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (!tidied_) DropOtherVersions();
    // The file layer writes a temporary file of its own and renames it: a crash never leaves
    // half a picture under the real name, and two games painting the same picture at once
    // (the cache is the user's, shared by every data directory) each put a whole one there.
    if (!Engine::SavePng(bitmap, PathOf(key).string())) {
        if (!reportedFailure_) Engine::Log::Warning("Art cache: cannot write to " + dir_.string() + "; pictures are painted each start");
        reportedFailure_ = true;
    }
}

void ArtCache::DropOtherVersions() {
    tidied_ = true;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (IsCacheFileName(name) && name.compare(0, 16, versionTag_) != 0) {
            // A separate code, because an error in ec would end the loop: one file that cannot be
            // removed does not stop the rest.
            std::error_code rm;
            std::filesystem::remove(it->path(), rm);
        }
    }
}

} // namespace Verdalune::Art
