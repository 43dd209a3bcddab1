/*
 * Checks that the content tables and the registered art agree. Each test registers the art in a
 * fresh store, walks a catalogue (story pages or wisp knowledge) and looks up the picture each
 * entry asks for. Knowledge items go through HasBigPicture, which matches on shortened names.
 */
#include "art/ArtNames.h"
#include "art/GameArt.h"
#include "content/StoryDefinition.h"
#include "content/WispKnowledgeDefinition.h"
#include "engine/assets/AssetStore.h"
#include "model/ForestResources.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Verdalune;

namespace {

// A big picture is found by its name with "_big" removed, in any of the three sheets.
bool HasBigPicture(const Engine::AssetStore& store, const std::string& key) {
    // Counts matches instead of stopping at the first, so a key found in two sheets fails just as
    // a missing one does.
    int found = 0;
    for (const auto& atlas : Art::BigPictureAtlases)
        for (const auto& [a, name] : store.SpriteNames())
            if (a == atlas) {
                std::string k = name;
                for (auto p = k.find("_big"); p != std::string::npos; p = k.find("_big")) k.erase(p, 4);
                found += k == key;
            }
    return found == 1;
}

} // namespace

TEST(CatalogueArt, EveryStoryPageHasItsPicture) {
    Engine::AssetStore store;
    Art::RegisterGameArt(store);
    std::set<std::string> names;
    for (const auto& [forest, pages] : Core::StoryDefinition::GenerateStory())
        for (const auto& page : pages) {
            names.insert(page.ImageName);
            EXPECT_TRUE(store.HasSprite(page.ImageName)) << page.ImageName;
        }
    // Pages that share an image count once, so this compares distinct images with the length of
    // the art list.
    EXPECT_EQ(names.size(), Art::StoryPictures.size());
}

TEST(CatalogueArt, EveryKnowledgeItemHasItsBigPicture) {
    Engine::AssetStore store;
    Art::RegisterGameArt(store);
    const Core::WispKnowledgeDefinition catalogue;
    for (int f = 0; f < Model::ForestTypeCount; ++f)
        for (const auto& item : catalogue.PrepareWispKnowledge(static_cast<Model::ForestType>(f))) {
            // A custom graphic wins over the upgraded resource's name; an item without an upgrade
            // takes its first unlocked generator. With neither, the key stays empty and fails
            // below.
            std::string key;
            if (item.Upgrade)
                key = item.Upgrade->CustomGraphicName ? *item.Upgrade->CustomGraphicName
                                                      : std::string(Model::ForestResourcesNames[static_cast<std::size_t>(item.Upgrade->Resource)]);
            else if (!item.Unlocks.empty())
                key = std::string(Model::ForestResourcesNames[static_cast<std::size_t>(item.Unlocks[0].UnlockedGenerator)]);
            EXPECT_FALSE(key.empty()) << item.Name;
            EXPECT_TRUE(HasBigPicture(store, key)) << item.Name << " -> " << key;
        }
}
