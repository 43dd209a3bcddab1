/*
 * Binds asset names to functions that make the pictures and sounds, so registration only stores
 * closures. The sprite helper wraps a picture maker in a disk lookup when a cache directory was
 * given and registers the maker directly otherwise. Makers that need glyphs or shared drawing
 * tools hold one common LazyKit, which builds its ArtKit on the first call to Get. A cached
 * picture therefore returns without touching the kit. Sounds go straight to the store.
 */
#include "art/GameArt.h"

#include "art/ArtCache.h"
#include "art/ArtKit.h"
#include "art/ArtNames.h"
#include "art/ResourceIcons.h"
#include "art/Scenes.h"
#include "art/Sounds.h"
#include "art/UiIcons.h"
#include "model/ForestResources.h"

#include <string>

namespace Verdalune::Art {

namespace {

// Opens the fonts only when the first picture is drawn, so registering stays cheap.
class LazyKit {
public:
    explicit LazyKit(std::shared_ptr<Engine::GlyphRaster> raster) : raster_(std::move(raster)) {}
    // The kit is built once and then reused. The reference stays valid while the LazyKit lives,
    // which the makers ensure by holding a shared pointer to it.
    ArtKit& Get() {
        if (!kit_) kit_ = std::make_unique<ArtKit>(raster_);
        return *kit_;
    }

private:
    std::shared_ptr<Engine::GlyphRaster> raster_;
    std::unique_ptr<ArtKit> kit_;
};

} // namespace

void RegisterGameArt(Engine::AssetStore& store, std::shared_ptr<Engine::GlyphRaster> raster,
                     std::optional<std::filesystem::path> cacheDirectory) {
    // Stays null without a usable directory, and the helper below takes that as its sign to skip
    // caching.
    std::shared_ptr<ArtCache> cache;
    if (cacheDirectory && !cacheDirectory->empty()) {
        // This has to read the raster before it is moved into the kit further down, since a
        // moved-from shared_ptr is null.
        const std::string emojiPath = raster ? raster->EmojiFontPath() : Engine::DefaultFontPaths().emoji;
        cache = std::make_shared<ArtCache>(*cacheDirectory, ArtCache::BuildVersion(emojiPath));
    }
    auto kit = std::make_shared<LazyKit>(std::move(raster));
    // Every picture goes through the disk cache when there is one.
    const auto sprite = [&store, cache](std::string_view atlas, std::string_view name, Engine::AssetStore::SpriteMaker maker) {
        if (!cache) {
            store.RegisterSprite(atlas, name, std::move(maker));
            return;
        }
        // The line break keeps pairs apart that would otherwise join to the same text, such as
        // "ab" + "c" and "a" + "bc".
        std::string key = std::string(atlas) + "\n" + std::string(name);
        // The stored closure owns the cache pointer, key and maker, so it can outlive this
        // function; the reference to store is not carried into it.
        store.RegisterSprite(atlas, name, [cache, key = std::move(key), maker = std::move(maker)] {
            if (auto hit = cache->Load(key)) return std::move(*hit);
            Engine::Bitmap made = maker();
            cache->Save(key, made);
            return made;
        });
    };

    // Resource pictures, inline and big.
    for (int v = 0; v < Model::ForestResourcesCount; ++v) {
        // An owned string, because the makers capture it and run long after this loop.
        const std::string name(Model::ForestResourcesNames[static_cast<std::size_t>(v)]);
        sprite(ResourceIconsAtlas, SmallIconName(name),
                             [kit, name] { return MakeResourceIcon(kit->Get(), name, SmallIconSize, false); });
        sprite(BigPictureAtlases[static_cast<std::size_t>(BigPictureAtlasIndex(v))], BigIconName(name),
                             [kit, name] { return MakeResourceIcon(kit->Get(), name, BigIconSize, true); });
    }
    for (std::string_view g : CustomGraphics) {
        const std::string name(g);
        sprite(BigPictureAtlases.back(), BigIconName(name),
                             [kit, name] { return MakeResourceIcon(kit->Get(), name, BigIconSize, true); });
    }

    // Location icons and interface pieces.
    for (std::string_view panel : Model::PanelsNames) {
        const std::string name(panel);
        sprite(ForestUiAtlas, PanelIconName(name),
                             [kit, name] { return MakePanelIcon(kit->Get(), name, PanelIconSize); });
    }
    for (std::string_view badge : {WispLockBadge, WispPlusBadge, WispBoughtBadge, LockIcon}) {
        const std::string name(badge);
        sprite(ForestUiAtlas, name, [kit, name] { return MakeBadgeIcon(kit->Get(), name, BadgeSize); });
    }
    const std::pair<std::string_view, Direction> arrows[] = {
        {ArrowUp, Direction::Up}, {ArrowDown, Direction::Down}, {ArrowLeft, Direction::Left}, {ArrowRight, Direction::Right}};
    for (const auto& [name, d] : arrows) {
        // A plain copy, as C++17 does not let a lambda capture a structured binding.
        const Direction dir = d;
        sprite(ForestUiAtlas, name, [dir] { return MakeArrow(dir, ArrowSize); });
    }
    const std::pair<std::string_view, Direction> hints[] = {
        {HintArrowUp, Direction::Up}, {HintArrowLeft, Direction::Left}, {HintArrowRight, Direction::Right}};
    for (const auto& [name, d] : hints) {
        const Direction dir = d;
        sprite(ForestUiAtlas, name, [dir] { return MakeHintArrow(dir, ArrowSize); });
    }
    sprite(ForestUiAtlas, HintBubble, [] { return MakeHintBubble(192, 128); });
    sprite(ForestUiAtlas, SettingsIcon, [] { return MakeSettingsIcon(ButtonIconSize); });
    sprite(ForestUiAtlas, AlbumIcon, [] { return MakeAlbumIcon(ButtonIconSize); });

    // Story pages, forest pictures and album cards: lone pictures loaded by name.
    for (std::string_view story : StoryPictures) {
        // Lone pictures have no atlas, so their own name takes that place and the sprite name is
        // left empty.
        const std::string name(story);
        sprite(name, {}, [kit, name] { return MakeStoryPicture(kit->Get(), name); });
    }
    for (int f = 0; f < Model::ForestTypeCount; ++f) {
        const auto forest = static_cast<Model::ForestType>(f);
        const std::string_view name = Model::ForestTypeNames[static_cast<std::size_t>(f)];
        sprite(ResetPicture(name), {}, [kit, forest] { return MakeResetPicture(kit->Get(), forest); });
        sprite(AlbumPicture(name, false), {}, [kit, forest] { return MakeAlbumPicture(kit->Get(), forest, false); });
        sprite(AlbumPicture(name, true), {}, [kit, forest] { return MakeAlbumPicture(kit->Get(), forest, true); });
    }
    sprite(AlbumItemLocked, {}, [kit] { return MakeAlbumItemLocked(kit->Get()); });

    // Clips bypass the sprite helper, so they are synthesised again rather than read from the
    // picture cache.
    for (std::string_view clip : AllClips) {
        const std::string name(clip);
        store.RegisterClip(name, [name] { return MakeSound(name); });
    }
}

} // namespace Verdalune::Art
