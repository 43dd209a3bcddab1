/*
 * Builds sprites and audio clips on demand from registered makers. Registration stores only the
 * maker; the first lookup runs it and keeps the result, which later lookups share until the entry
 * is replaced or the cache cleared. The store owns what it returns.
 */
#include "engine/assets/AssetStore.h"

#include "engine/core/Log.h"

namespace Verdalune::Engine {

void AssetStore::RegisterSprite(std::string_view atlas, std::string_view name, SpriteMaker maker) {
    // Registering a key again replaces its entry and destroys any bitmap already built, so
    // pointers fetched earlier dangle.
    sprites_[Key{std::string(atlas), std::string(name)}] = SpriteEntry{std::move(maker), nullptr};
}

void AssetStore::RegisterClip(std::string_view name, ClipMaker maker) {
    clips_[std::string(name)] = ClipEntry{std::move(maker), nullptr};
}

const Bitmap* AssetStore::GetSprite(std::string_view atlas, std::string_view name) {
    auto it = sprites_.find(Key{std::string(atlas), std::string(name)});
    if (it == sprites_.end()) {
        // Atlas "ui" with name "leaf" gives "ui:leaf"; an empty name leaves just "ui".
        std::string label = std::string(atlas) + (name.empty() ? "" : ":" + std::string(name));
        // The insert succeeds only once per label, so repeated lookups don't flood the log.
        if (reportedMissing_.insert(label).second) Log::Warning("Missing sprite " + label);
        return nullptr;
    }
    if (!it->second.built) it->second.built = std::make_unique<Bitmap>(it->second.maker());
    return it->second.built.get();
}

const AudioClip* AssetStore::GetClip(std::string_view name) {
    auto it = clips_.find(name);
    if (it == clips_.end()) {
        // The prefix keeps a clip "leaf" distinct from an atlas "leaf" in the shared set.
        if (reportedMissing_.insert("clip:" + std::string(name)).second)
            Log::Warning("Missing audio clip " + std::string(name));
        return nullptr;
    }
    if (!it->second.built) it->second.built = std::make_unique<AudioClip>(it->second.maker());
    return it->second.built.get();
}

bool AssetStore::HasSprite(std::string_view atlas, std::string_view name) const {
    return sprites_.find(Key{std::string(atlas), std::string(name)}) != sprites_.end();
}

bool AssetStore::HasClip(std::string_view name) const { return clips_.find(name) != clips_.end(); }

std::vector<std::pair<std::string, std::string>> AssetStore::SpriteNames() const {
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(sprites_.size());
    for (const auto& [key, entry] : sprites_) out.push_back(key);
    return out;
}

std::vector<std::string> AssetStore::ClipNames() const {
    std::vector<std::string> out;
    for (const auto& [name, entry] : clips_) out.push_back(name);
    return out;
}

void AssetStore::ClearCache() {
    // Makers stay, so the next lookup rebuilds; pointers handed out before become invalid.
    for (auto& [key, entry] : sprites_) entry.built.reset();
    for (auto& [name, entry] : clips_) entry.built.reset();
}

} // namespace Verdalune::Engine
