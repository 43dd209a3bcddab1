#pragma once
// The big resource pictures and the location icons, by name. The tables are
// filled once, when the manager is made, from every picture of their atlases;
// a picture is painted the first time someone shows it and then kept.
//
//   image.SetSprite(sprites.BigResourceSprite(Model::ForestResources::Water)); // null: logged, left empty
//   icon.SetSprite(sprites.PanelIcons().at("Wisps"));

#include "engine/core/Component.h"
#include "model/ForestResources.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Verdalune::Engine {
class AssetStore;
struct Bitmap;
} // namespace Verdalune::Engine

namespace Verdalune::Core {

class SpritesManager : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.Core.SpritesManager";

    // One picture of the asset store, named by its atlas and sprite name.
    class Sprite {
    public:
        Sprite() = default;
        Sprite(Engine::AssetStore& store, std::string atlas, std::string name)
            : store_(&store), atlas_(std::move(atlas)), name_(std::move(name)) {}
        // Painted on first use; null for an empty entry.
        const Engine::Bitmap* get() const;
        operator const Engine::Bitmap*() const { return get(); }
        const std::string& atlas() const { return atlas_; }
        const std::string& name() const { return name_; }

    private:
        Engine::AssetStore* store_ = nullptr;
        std::string atlas_, name_;
    };
    using SpriteTable = std::map<std::string, Sprite, std::less<>>;

    // By resource name: the sprite named <Resource>_big of the three big-picture atlases.
    const SpriteTable& forestResourcesBig() const { return _forestResourcesBig; }
    // By panel name: the sprite named panel_<Panel> of the interface atlas.
    const SpriteTable& PanelIcons() const { return _PanelIcons; }

    void Inject(Engine::Injector& in) override;
    // Fills both tables.
    void Awake() override;

    // Null, with a warning naming it, when there is no picture of that name.
    const Engine::Bitmap* BigResourceSprite(Model::ForestResources resource) const;
    const Engine::Bitmap* BigResourceSprite(std::string_view resourceName) const;
    // Adds every picture of the three big-picture atlases, or, when one of them is
    // missing or empty, logs it and adds nothing.
    void LoadBigSprites();

private:
    void LoadPanelIcons();

    Engine::AssetStore* _Assets = nullptr;
    SpriteTable _forestResourcesBig;
    SpriteTable _PanelIcons;
};

} // namespace Verdalune::Core
