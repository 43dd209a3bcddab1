/*
 * Checks how SpritesManager fills its two tables, the big pictures and the panel icons, and what
 * it logs when a picture or atlas is missing or two pictures clash. The first test boots the test
 * game and compares with its real asset store; the others use OwnAssets, where each test chooses
 * which sprites exist. Loading happens while the manager is being resolved. So those tests add
 * their sprites first, then open a LogCapture, and only then call Make, or the loading messages
 * would be missed.
 */
#include "ui/SpritesManager.h"

#include "../support/TestGame.h"
#include "app/Utility.h"
#include "art/ArtNames.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "model/ForestResources.h"
#include "templates/GameTemplates.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Verdalune;
using Core::SpritesManager;
using Engine::LogLevel;

namespace {

// A sprites manager made from its template over an asset store of our own.
struct OwnAssets {
    // Declaration order matters: scene takes the address of assets, and container takes scene and
    // templates, so each must be built before its user. Destruction runs the other way round,
    // container first.
    Engine::AssetStore assets;
    Engine::TemplateRegistry templates;
    Engine::Scene scene{"Sprites", Engine::SceneServices{nullptr, &assets, nullptr, {}}};
    Engine::Container container{scene, templates};

    // Each (atlas, sprite name) holds a small blank picture.
    explicit OwnAssets(std::initializer_list<std::pair<std::string_view, std::string_view>> sprites) {
        for (const auto& [atlas, name] : sprites)
            Add(atlas, name);
        Templates::RegisterGameTemplates(templates, Utility::TemplatePathFromTypeName);
        // Sprites added after this binding still reach the manager: the missing-atlas test starts
        // from an empty store and calls Add before Make.
        container.BindInstance(assets);
        container.Bind<SpritesManager>().FromTemplate(Utility::TemplatePathFromType<SpritesManager>());
    }
    void Add(std::string_view atlas, std::string_view name) {
        // The picture is given as a function that makes it. Tests here compare names, atlases and
        // pointers, so a blank 4 by 4 bitmap is enough.
        assets.RegisterSprite(atlas, name, [] { return Engine::Bitmap(4, 4); });
    }
    SpritesManager& Make() { return *container.Resolve<SpritesManager>(); }
};

} // namespace

TEST(SpritesManager, FindsEveryBigPictureByResourceNameAndEveryPanelIconByPanelName) {
    Testing::TestGame game;
    game.Boot();
    SpritesManager& sprites = game.Get<SpritesManager>();
    Engine::AssetStore& assets = game.app.Assets();

    const Engine::Bitmap* water = sprites.BigResourceSprite(Model::ForestResources::Water);
    // Stops the test on null; otherwise the comparisons below could pass with null on both sides.
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water, assets.GetSprite(Art::BigPictureAtlases[0], "Water_big"));
    // Looking up by text and by enum value must end at the same entry.
    EXPECT_EQ(sprites.BigResourceSprite("Water"), water);
    // Every picture of the three atlases, none keyed with its suffix.
    std::size_t pictures = 0;
    // The comparison adds 0 or 1, so sprites of other atlases, such as the interface one, leave
    // the count alone.
    for (const auto& [atlas, name] : assets.SpriteNames())
        for (std::string_view big : Art::BigPictureAtlases)
            pictures += atlas == big;
    // Equal sizes also show that no two real pictures share a key once the suffix is cut, since a
    // clash keeps only one of them.
    EXPECT_EQ(sprites.forestResourcesBig().size(), pictures);
    for (const auto& [key, sprite] : sprites.forestResourcesBig())
        EXPECT_EQ(key.find("_big"), std::string::npos) << key;
    EXPECT_NE(sprites.BigResourceSprite("MoreWisps"), nullptr); // a knowledge picture of the last atlas

    // Only the icons of the interface atlas, keyed by panel; arrows and badges are not among them.
    std::set<std::string> keys;
    for (const auto& [key, sprite] : sprites.PanelIcons())
        keys.insert(key);
    EXPECT_EQ(keys, (std::set<std::string>{"Forest", "ForestHealth", "Summary", "Travel", "Wisps"}));
    // The cast makes this a comparison of addresses: the table must hold the store's own picture.
    EXPECT_EQ(static_cast<const Engine::Bitmap*>(sprites.PanelIcons().at("Travel")),
              assets.GetSprite(Art::ForestUiAtlas, "panel_Travel"));
}

TEST(SpritesManager, AnUnknownNameIsWarnedAboutByNameAndGivesNoPicture) {
    // All three big atlases need a sprite, because one missing atlas would leave the table empty
    // and the look-up of Bark below would fail.
    OwnAssets own{{Art::BigPictureAtlases[0], "Water_big"},
                  {Art::BigPictureAtlases[1], "Leaf_big"},
                  {Art::BigPictureAtlases[2], "Bark_big"},
                  {Art::ForestUiAtlas, "panel_Forest"}};
    Engine::LogCapture log;
    SpritesManager& sprites = own.Make();
    EXPECT_EQ(sprites.BigResourceSprite("Moonstone"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Not found resource key : Moonstone"));
    // Energy is a valid enum value without a picture in this store, so the warning must carry the
    // name made from the enum.
    EXPECT_EQ(sprites.BigResourceSprite(Model::ForestResources::Energy), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Not found resource key : Energy"));
    EXPECT_NE(sprites.BigResourceSprite(Model::ForestResources::Bark), nullptr);
    // Exactly the two failed look-ups warn; loading and the successful look-up of Bark add
    // nothing.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST(SpritesManager, AMissingAtlasIsLoggedOnceAndLeavesItsTableEmpty) {
    const std::string big = "The Provided Base-Atlas Sprite `";
    struct Case {
        std::vector<int> bigAtlases; // which of the three exist
        bool uiAtlas;
        std::string error;
    };
    const Case cases[] = {
        {{1, 2}, true, big + "Sprites/ForestResources/forest_resources` does not exist!"},
        {{0, 2}, true, big + "Sprites/ForestResources/forest_resources1` does not exist!"},
        {{0}, true, big + "Sprites/ForestResources/forest_resources1` does not exist!"}, // the first missing
        {{0, 1, 2},
         false,
         "The Provided Forest UI atlas at: `Sprites/ForestResources/Forest_UI` does not exist!"},
    };
    for (const Case& c : cases) {
        // A fresh store and container for each case, so no sprite or loaded table carries over.
        OwnAssets own{};
        const char* names[] = {"Water_big", "Leaf_big", "Bark_big"};
        for (int i : c.bigAtlases)
            own.Add(Art::BigPictureAtlases[static_cast<std::size_t>(i)], names[i]);
        if (c.uiAtlas) own.Add(Art::ForestUiAtlas, "panel_Forest");
        Engine::LogCapture log;
        SpritesManager& sprites = own.Make();
        // Case {0} lacks two atlases, yet one error is expected, naming the first gap only.
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << c.error;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << c.error;
        // The big pictures are all or nothing: with atlases 0 and 2 present and 1 missing, the
        // table is still empty. The panel icons depend on their own atlas alone.
        const bool bigComplete = c.bigAtlases.size() == 3;
        EXPECT_EQ(sprites.forestResourcesBig().empty(), !bigComplete) << c.error;
        EXPECT_EQ(sprites.PanelIcons().empty(), !c.uiAtlas) << c.error;
    }
}

TEST(SpritesManager, TwoPicturesClaimingOneKeyAreAnAssetErrorAndTheFirstIsKept) {
    OwnAssets own{{Art::BigPictureAtlases[0], "Water_big"},
                  {Art::BigPictureAtlases[1], "Water_big"},
                  {Art::BigPictureAtlases[2], "Leaf_big"},
                  {Art::ForestUiAtlas, "panel_Forest"}};
    Engine::LogCapture log;
    SpritesManager& sprites = own.Make();
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    // Atlas order decides the winner: Water comes from atlas 0, and the one in atlas 1 is dropped.
    // Three pictures therefore give two keys, Water and Leaf.
    EXPECT_EQ(sprites.forestResourcesBig().at("Water").atlas(), Art::BigPictureAtlases[0]);
    EXPECT_EQ(sprites.forestResourcesBig().size(), 2u);
    sprites.LoadBigSprites(); // loading again changes nothing; the clash is reported again
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_EQ(sprites.forestResourcesBig().size(), 2u);
}
