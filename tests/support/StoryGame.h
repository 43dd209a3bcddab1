#pragma once
// The composed game with its story handler at hand, for the story and album tests.

#include "Screen.h"
#include "TestGame.h"
#include "content/ForestDefinition.h"
#include "content/StoryDefinition.h"
#include "engine/core/GameObject.h"
#include "engine/assets/AssetStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "features/story/StoryHandler.h"
#include "persistence/PersistData.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Verdalune::Testing {

struct StoryGame {
    // Booted, with the first frame of "GameScene" run (its objects have started).
    explicit StoryGame(TestGame::Setup setup = {}) : game(setup) {
        game.Boot();
        screen.emplace(game);
        screen->Frame();
    }

    Core::StoryHandler& Story() { return game.Get<Core::StoryHandler>(); }
    Model::GameData& Data() { return game.Get<Core::PersistData>().GameData; }
    Screen& View() { return *screen; }

    // Moves the game to another forest, as a loaded save of that forest would have it.
    void PlayIn(Model::ForestType forest, std::initializer_list<int> seen) {
        Data().CurrentForest = Core::ForestDefinition::GetForestModelFromType(forest);
        SetSeen(seen);
    }
    void SetSeen(std::initializer_list<int> seen) {
        Data().CurrentStory.Clear();
        for (int id : seen)
            Data().CurrentStory.Add(id);
    }

    // The catalogue's page.
    static Model::StoryModel Page(Model::ForestType forest, int id) {
        return Core::StoryDefinition::ForestStory(forest).at(static_cast<std::size_t>(id - 1));
    }
    const Engine::Bitmap* Picture(std::string_view name) { return game.app.Assets().GetSprite(name); }

    std::vector<int> QueuedIds() {
        std::vector<int> ids;
        for (const Model::StoryModel* page : Story().StoryQueue)
            ids.push_back(page->Id);
        return ids;
    }
    std::vector<int> Seen() { return {Data().CurrentStory.begin(), Data().CurrentStory.end()}; }
    bool ButtonShown() { return Story()._NextStoryButton->gameObject().activeSelf(); }
    const std::string& Text() { return Story().storyDescription->text(); }
    const Engine::Bitmap* Shown() { return Story().storyImage->sprite(); }

    TestGame game;
    std::optional<Screen> screen;
};

} // namespace Verdalune::Testing
