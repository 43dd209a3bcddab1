#pragma once
// The story of the current forest and the story area of the main screen. Every
// two seconds it looks for the next page whose trigger the balances now meet and
// queues it; a queued page is announced once per queue (a vibration, a sound, a
// burst, the one-time hint, the next-page button) and shown when the player
// presses the button, except page 1, which is shown at once. Showing a page fades
// its text in, pays its awards and records it as seen, for the forest and for the
// album. Exploring the forest's catastrophe queues its explore pages directly.
// After a load the last page seen is put back on screen.

#include "content/StoryDefinition.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Tween.h"
#include "model/ForestResources.h"
#include "model/GameData.h"
#include "model/StoryModel.h"
#include "persistence/PersistData.h"

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class HintsController;

namespace Verdalune::Engine {
class AssetStore;
class Button;
class Image;
class ParticleSystem;
class Text;
class Transform;
} // namespace Verdalune::Engine

namespace Verdalune::Core {

class GameHandler;
class SoundsManager;

class StoryHandler : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.Core.StoryHandler";

    // Raised after a page has been shown.
    static inline Engine::Event<const Model::StoryModel&> NewStoryDisplayed;

    // Seconds between two looks for a page that has become due.
    static constexpr float StoryCheckSeconds = 2;
    static constexpr int NewStoryParticles = 150;
    // The text of a new page: out, then in.
    static constexpr float TextFadeOutSeconds = 0.5f, TextFadeInSeconds = 1;

    // Set by the template; the button's press shows the next page.
    Engine::Button* _NextStoryButton = nullptr;
    Engine::Image* storyImage = nullptr;
    Engine::Text* storyDescription = nullptr;
    // Where the story hint points.
    Engine::Transform* hintHandle = nullptr;
    Engine::ParticleSystem* newStoryParticles = nullptr;

    // Pages waiting to be shown, first in first out; never saved (due pages are
    // found again after a restart, explore pages only by exploring again).
    std::deque<const Model::StoryModel*> StoryQueue;

    void Inject(Engine::Injector& in) override;
    // Builds the catalogue.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Puts the last page seen back (when this run has shown none), then looks for a due page at once.
    void Start() override;
    void Update(float dt) override;

    // Shows the page at the head of the queue; nothing when it is empty.
    void ShowNextStory();
    // Queues the listed pages of the current forest not seen yet, whatever they
    // require and whatever waits already (exploring).
    void DisplayStory(const std::vector<int>& storyId);
    // Queues one page of the current forest once the pages it requires were seen.
    void DisplayStory(int storyId);
    // A forest's pages, the catalogue's own list (empty for a value that is no forest).
    const std::vector<Model::StoryModel>& GetStoryList(Model::ForestType type);

    // The screen-free rules of a page, for whoever plays without the story area:
    // the first page of `pages` whose trigger the balances meet and whose required
    // pages were seen, not seen itself nor waiting in `queue` (null when none is due);
    // and what showing a page does to the game (its awards paid, it is recorded as seen).
    static const Model::StoryModel* DueStory(const std::vector<Model::StoryModel>& pages,
                                             const Model::GameData& data,
                                             const std::deque<const Model::StoryModel*>& queue);
    static void PayAndRecord(GameHandler& gameHandler, const Model::StoryModel& page);

    // The page last shown by ShowNextStory in this run, or null.
    const Model::StoryModel* ShownStory() const { return currentStory; }

private:
    void CheckStory();
    void NotifyNewStory();
    void DisplayStory(const Model::StoryModel& story);
    void LoadLastStory();
    void DisplayStoryText(std::string text);
    void GenerateStory();
    void ClearStoryQueue() { StoryQueue.clear(); }

    const Model::StoryModel* FindStory(int storyId);
    const std::vector<Model::StoryModel>* CurrentForestStories();
    bool Seen(int storyId) const;
    bool RequiredSeen(const Model::StoryModel& story) const;
    void ShowPicture(const Model::StoryModel& story);
    void ShowNextStoryButton(bool shown);

    PersistData* _PersistData = nullptr;
    GameHandler* _GameHandler = nullptr;
    SoundsManager* _SoundManager = nullptr;
    HintsController* _HintsController = nullptr;
    Engine::AssetStore* _Assets = nullptr;

    // 0 until the handler first becomes active.
    float _StoryCooldown = 0;
    float _StoryTimer = 0;
    // The current queue has been announced.
    bool _StoryNotificationMade = false;
    std::optional<StoryDefinition::Stories> stories;
    const Model::StoryModel* currentStory = nullptr;
    Engine::Sequence textFade;

    Engine::Subscription restoreAfterLoads;
    Engine::Subscription clearQueueAfterResets;
    Engine::Subscription checkAfterResets;
    PersistData::Missed missedWhileDisabled;
};

} // namespace Verdalune::Core
