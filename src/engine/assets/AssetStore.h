#pragma once
// Pictures by (atlas path, sprite name) and sounds by name. Makers are
// registered up front and run on first use, so start-up stays fast; the result
// is kept for the rest of the run. A missing asset is logged once and reads as null.

#include "engine/assets/AudioClip.h"
#include "engine/assets/Bitmap.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Verdalune::Engine {

class AssetStore {
public:
    using SpriteMaker = std::function<Bitmap()>;
    using ClipMaker = std::function<AudioClip()>;

    // A lone picture loaded by path uses an empty sprite name.
    void RegisterSprite(std::string_view atlas, std::string_view name, SpriteMaker maker);
    void RegisterClip(std::string_view name, ClipMaker maker);

    // Null (and one log line per name) when nothing is registered under it.
    const Bitmap* GetSprite(std::string_view atlas, std::string_view name = {});
    const AudioClip* GetClip(std::string_view name);

    bool HasSprite(std::string_view atlas, std::string_view name = {}) const;
    bool HasClip(std::string_view name) const;
    // Every registered (atlas, name), sorted.
    std::vector<std::pair<std::string, std::string>> SpriteNames() const;
    std::vector<std::string> ClipNames() const;

    // Drops what was built (not the makers): the next read builds again.
    void ClearCache();

private:
    using Key = std::pair<std::string, std::string>;
    struct SpriteEntry {
        SpriteMaker maker;
        std::unique_ptr<Bitmap> built;
    };
    struct ClipEntry {
        ClipMaker maker;
        std::unique_ptr<AudioClip> built;
    };
    std::map<Key, SpriteEntry, std::less<>> sprites_;
    std::map<std::string, ClipEntry, std::less<>> clips_;
    std::set<std::string, std::less<>> reportedMissing_;
};

} // namespace Verdalune::Engine
