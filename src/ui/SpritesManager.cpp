/*
 * Builds two lookup tables from the asset store's sprite names: big resource pictures and panel
 * icons. Awake fills both, and each entry holds only the atlas and sprite name, so no bitmap is
 * fetched until an entry is used. Keys are the sprite names with their fixed marker removed, and
 * Enter keeps the first picture when two end up with the same key.
 */
#include "ui/SpritesManager.h"

#include "art/ArtNames.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "model/Extensions.h"

#include <vector>

namespace Verdalune::Core {

namespace {

// The sprite names of one atlas, in name order.
std::vector<std::string> SpritesOf(const Engine::AssetStore& store, std::string_view atlas) {
    // An atlas the store does not know gives an empty list, which both loaders treat as missing.
    std::vector<std::string> names;
    for (const auto& [a, name] : store.SpriteNames())
        if (a == atlas) names.push_back(name);
    return names;
}

// The part must not be empty, or it would be found at the same place forever. The search goes on
// from the cut, so a match formed across it can remain: removing "ab" from "aabb" leaves "ab".
std::string WithoutEvery(std::string text, std::string_view part) {
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
    return text;
}

// Adds under `key`; a second picture claiming the same key is an asset error and is left out.
void Enter(SpritesManager::SpriteTable& table, std::string key, SpritesManager::Sprite sprite) {
    // try_emplace leaves its arguments unmoved when the key exists, so sprite can still be
    // compared and named below. Entering the same picture twice is accepted silently, which lets
    // LoadBigSprites run again.
    auto [at, added] = table.try_emplace(std::move(key), std::move(sprite));
    if (added || (at->second.atlas() == sprite.atlas() && at->second.name() == sprite.name())) return;
    Engine::Log::Error("Sprite `" + sprite.atlas() + "/" + sprite.name() + "` has the same key as `" +
                       at->second.atlas() + "/" + at->second.name() + "`; the first one is kept");
}

} // namespace

const Engine::Bitmap* SpritesManager::Sprite::get() const {
    // The bitmap is asked of the store each time and not kept here, so the store has to outlive
    // the tables.
    return store_ ? store_->GetSprite(atlas_, name_) : nullptr;
}

void SpritesManager::Inject(Engine::Injector& in) {
    in(_Assets);
}

void SpritesManager::Awake() {
    LoadBigSprites();
    LoadPanelIcons();
}

void SpritesManager::LoadBigSprites() {
    if (!_Assets) return;
    // All atlases are read before anything is entered, so one missing atlas leaves the table as it
    // was, not half filled.
    std::vector<std::vector<std::string>> atlases;
    for (std::string_view atlas : Art::BigPictureAtlases) {
        atlases.push_back(SpritesOf(*_Assets, atlas));
        if (atlases.back().empty()) {
            Engine::Log::Error("The Provided Base-Atlas Sprite `" + std::string(atlas) + "` does not exist!");
            return;
        }
    }
    // Atlases are entered in their listed order, so on a shared key the earlier atlas wins.
    for (std::size_t i = 0; i < atlases.size(); ++i)
        for (const std::string& name : atlases[i])
            Enter(_forestResourcesBig, WithoutEvery(name, Art::BigIconSuffix),
                  Sprite(*_Assets, std::string(Art::BigPictureAtlases[i]), name));
}

void SpritesManager::LoadPanelIcons() {
    if (!_Assets) return;
    const std::vector<std::string> names = SpritesOf(*_Assets, Art::ForestUiAtlas);
    if (names.empty()) {
        Engine::Log::Error("The Provided Forest UI atlas at: `" + std::string(Art::ForestUiAtlas) +
                           "` does not exist!");
        return;
    }
    // Unlike the big pictures, this atlas also holds other sprites, so those without the marker
    // are skipped.
    for (const std::string& name : names)
        if (name.find(Art::PanelIconPrefix) != std::string::npos)
            Enter(_PanelIcons, WithoutEvery(name, Art::PanelIconPrefix),
                  Sprite(*_Assets, std::string(Art::ForestUiAtlas), name));
}

const Engine::Bitmap* SpritesManager::BigResourceSprite(Model::ForestResources resource) const {
    return BigResourceSprite(Utils::Extensions::Readable(resource));
}

const Engine::Bitmap* SpritesManager::BigResourceSprite(std::string_view resourceName) const {
    // The table compares without a temporary string, so a string_view can be looked up directly.
    // Returning the entry converts it to a bitmap pointer through get().
    if (auto it = _forestResourcesBig.find(resourceName); it != _forestResourcesBig.end()) return it->second;
    Engine::Log::Warning("Not found resource key : " + std::string(resourceName));
    return nullptr;
}

} // namespace Verdalune::Core
