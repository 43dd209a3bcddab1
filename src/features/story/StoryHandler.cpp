/*
 * Moves pages from the catalogue through StoryQueue to the screen. CheckStory, run from Start, on
 * a timer in Update and after a reset, asks DueStory for one page and queues it; ids handed to the
 * public DisplayStory calls join the same queue. ShowNextStory takes the head, puts up its picture
 * and text, then pays and records it through PayAndRecord, which lets later pages that require it
 * become due. The queue and currentStory hold pointers into `stories`, so that catalogue must stay
 * in place while either is in use.
 */
#include "features/story/StoryHandler.h"

#include "economy/GameHandler.h"
#include "engine/audio/Haptics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/assets/AssetStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "model/ResourceTools.h"
#include "persistence/PersistData.h"
#include "ui/HintsController.h"
#include "ui/SoundsManager.h"

#include <algorithm>

namespace Verdalune::Core {

using Model::StoryModel;

void StoryHandler::Inject(Engine::Injector& in) {
    in(_PersistData);
    in(_GameHandler);
    in(_SoundManager);
    in(_HintsController);
    in(_Assets);
}

void StoryHandler::Awake() {
    GenerateStory();
}

void StoryHandler::OnEnable() {
    restoreAfterLoads = PersistData::OnloadDataComplete.Subscribe(this, &StoryHandler::LoadLastStory);
    // A new forest: what waited belongs to the old one, and its page 1 is due at once.
    clearQueueAfterResets = PersistData::OnResetCompleted.Subscribe(this, &StoryHandler::ClearStoryQueue);
    // Has to come after the clearing: page 1 is shown by taking the head of the queue, so an old
    // page still waiting would be shown in its place.
    checkAfterResets = PersistData::OnResetCompleted.Subscribe(this, &StoryHandler::CheckStory);
    // What was announced while it did not listen, caught up now.
    if (!_PersistData) return;
    const PersistData::Missed::What missed = missedWhileDisabled.Listening(*_PersistData);
    if (missed.load) LoadLastStory();
    // The same two steps, in the same order, as for a reset heard while listening.
    if (missed.reset) {
        ClearStoryQueue();
        CheckStory();
    }
}

void StoryHandler::OnDisable() {
    restoreAfterLoads.Reset();
    clearQueueAfterResets.Reset();
    checkAfterResets.Reset();
    if (_PersistData) missedWhileDisabled.StopListening(*_PersistData);
}

void StoryHandler::Start() {
    if (!currentStory) LoadLastStory();
    // From here on Update waits the full interval between looks; the look below spares page 1 that
    // first wait.
    _StoryCooldown = StoryCheckSeconds;
    CheckStory();
}

void StoryHandler::Update(float dt) {
    _StoryTimer += dt;
    if (stories && !stories->Empty() && _StoryTimer >= _StoryCooldown) {
        // Subtracting keeps the overshoot: with the timer at 2.1 and a cooldown of 2, 0.1 counts
        // toward the next look, so the interval does not stretch with the frame length.
        _StoryTimer -= _StoryCooldown;
        CheckStory();
    }
    // Judged after the look above, so a page queued in this frame is also announced in it. The
    // flag drops only when the queue is found empty here: page 3 joining page 2 that still waits
    // brings no second announcement.
    if (StoryQueue.empty()) {
        ShowNextStoryButton(false);
        _StoryNotificationMade = false;
    } else if (!_StoryNotificationMade) {
        NotifyNewStory();
    }
}

// At most one page per look, so pages due together arrive one check apart.
void StoryHandler::CheckStory() {
    const std::vector<StoryModel>* pages = CurrentForestStories();
    if (!pages) return;
    if (const StoryModel* page = DueStory(*pages, _PersistData->GameData, StoryQueue)) DisplayStory(*page);
}

const StoryModel* StoryHandler::DueStory(const std::vector<StoryModel>& pages, const Model::GameData& data,
                                         const std::deque<const StoryModel*>& queue) {
    const auto seen = [&data](int id) { return data.CurrentStory.Contains(id); };
    for (const StoryModel& page : pages) {
        // A page without triggers is never due by balance and can only be queued by its id.
        // Waiting pages are compared by address, so `queue` must point into this same `pages`
        // list, not into a copy.
        if (seen(page.Id) || page.StoryTriggers.empty() ||
            std::find(queue.begin(), queue.end(), &page) != queue.end())
            continue;
        // Both tests must pass: a page triggered by 50 of a resource and requiring page 2 is
        // passed over at a balance of 80 until page 2 was seen, and the search goes on to the
        // pages after it. An empty list of required pages passes.
        if (Utils::ResourceTools::CanAfford(data.Resources, page.StoryTriggers) &&
            std::all_of(page.RequiredStories.begin(), page.RequiredStories.end(), seen))
            return &page;
    }
    return nullptr;
}

void StoryHandler::PayAndRecord(GameHandler& gameHandler, const StoryModel& page) {
    // Each award on its own: a debit the balance cannot cover is refused, the others are paid.
    for (const Model::ResourceModel& award : page.Awards)
        gameHandler.AddToBalance(Model::ResourceModel(award.Resource, award.Amount));
    // The record is what keeps DueStory from offering this page again once it has left the queue.
    gameHandler.StoryProgressed(page.Id);
}

void StoryHandler::DisplayStory(const StoryModel& story) {
    StoryQueue.push_back(&story);
    ShowNextStoryButton(true);
    // ShowNextStory takes the head of the queue, so page 1 comes up at once only when no other
    // page waits ahead of it.
    if (story.Id <= 1) ShowNextStory();
}

void StoryHandler::DisplayStory(const std::vector<int>& storyId) {
    for (const int id : storyId) {
        if (Seen(id)) continue;
        // An unknown id is logged and the loop goes on, so it does not hold back the pages listed
        // after it.
        if (const StoryModel* page = FindStory(id))
            DisplayStory(*page);
        else
            Engine::Log::Exception("Not found story: " + std::to_string(id));
    }
}

void StoryHandler::DisplayStory(int storyId) {
    const StoryModel* page = FindStory(storyId);
    if (!page) {
        Engine::Log::Exception("Not found story: " + std::to_string(storyId));
        return;
    }
    // A page whose required pages were not all seen is dropped here without a log, and the request
    // is not kept for later.
    if (RequiredSeen(*page)) DisplayStory(*page);
}

void StoryHandler::NotifyNewStory() {
    Engine::Haptics::PlaySuccess();
    _StoryNotificationMade = true;
    Engine::Log::Info("Vibrate");
    ShowNextStoryButton(true);
    if (_SoundManager) _SoundManager->PlayNewStorySound();
    if (newStoryParticles) newStoryParticles->Emit(NewStoryParticles);
    if (_HintsController && hintHandle)
        _HintsController->ShowHint(
            *hintHandle, HintsController::Hints::ShowStory, UI::Hint::HintPopUp::Direction::Right,
            _NextStoryButton ? dynamic_cast<const Engine::RectTransform*>(&_NextStoryButton->transform()) : nullptr);
}

void StoryHandler::ShowNextStory() {
    if (StoryQueue.empty()) return;
    // Refers to the page in the catalogue, not to the queue's slot, so it stays valid after the
    // pop.
    const StoryModel& page = *StoryQueue.front();
    StoryQueue.pop_front();
    currentStory = &page;
    ShowPicture(page);
    DisplayStoryText(page.Description);
    PayAndRecord(*_GameHandler, page);
    if (StoryQueue.empty()) ShowNextStoryButton(false);
    // Raised after the recording, so a listener finds ShownStory already returning this page and
    // its awards already handled.
    NewStoryDisplayed.Invoke(page);
    if (_SoundManager) _SoundManager->PlayNextStorySound();
}

void StoryHandler::LoadLastStory() {
    if (!stories) GenerateStory();
    const Utils::OrderedSet<int>& seen = _PersistData->GameData.CurrentStory;
    if (currentStory || seen.Empty()) return;
    // Only redraws the page: no awards are paid and currentStory stays null, so ShownStory still
    // speaks for this run alone.
    if (const StoryModel* last = FindStory(*(seen.end() - 1))) {
        ShowPicture(*last);
        DisplayStoryText(last->Description);
    }
}

void StoryHandler::DisplayStoryText(std::string text) {
    if (!storyDescription) return;
    // A page shown while the last one still fades in takes over its fade.
    textFade.Kill();
    Engine::Text& label = *storyDescription;
    // The old words fade out over 0.5 s, the text is swapped while invisible, and the new words
    // fade in over 1 s, 1.5 s in all. The callback holds its own text, since the parameter is gone
    // by the time it runs.
    textFade = Engine::Tweens::NewSequence(*this)
                   .Append(Engine::Tweens::Fade(label, 0, TextFadeOutSeconds))
                   .AppendCallback([&label, text = std::move(text)] { label.SetText(text); })
                   .Append(Engine::Tweens::Fade(label, 1, TextFadeInSeconds));
}

void StoryHandler::GenerateStory() {
    stories = StoryDefinition::GenerateStory();
}

const std::vector<StoryModel>& StoryHandler::GetStoryList(Model::ForestType type) {
    // Handed out by reference, so the empty list has to outlive the call.
    static const std::vector<StoryModel> none;
    if (!stories) GenerateStory();
    const std::vector<StoryModel>* pages = stories->Find(type);
    return pages ? *pages : none;
}

// Null covers a catalogue not yet built, no save data, no current forest and a forest the
// catalogue does not list; CheckStory and FindStory treat it as nothing found.
const std::vector<StoryModel>* StoryHandler::CurrentForestStories() {
    if (!stories || !_PersistData) return nullptr;
    const auto& forest = _PersistData->GameData.CurrentForest;
    return forest ? stories->Find(forest->Type) : nullptr;
}

const StoryModel* StoryHandler::FindStory(int storyId) {
    const std::vector<StoryModel>* pages = CurrentForestStories();
    if (!pages) return nullptr;
    const auto page = std::find_if(pages->begin(), pages->end(),
                                   [storyId](const StoryModel& p) { return p.Id == storyId; });
    return page == pages->end() ? nullptr : &*page;
}

bool StoryHandler::Seen(int storyId) const {
    return _PersistData->GameData.CurrentStory.Contains(storyId);
}

bool StoryHandler::RequiredSeen(const StoryModel& story) const {
    return std::all_of(story.RequiredStories.begin(), story.RequiredStories.end(),
                       [this](int id) { return Seen(id); });
}

void StoryHandler::ShowPicture(const StoryModel& story) {
    if (storyImage) storyImage->SetSprite(_Assets ? _Assets->GetSprite(story.ImageName) : nullptr);
}

void StoryHandler::ShowNextStoryButton(bool shown) {
    if (_NextStoryButton) _NextStoryButton->gameObject().SetActive(shown);
}

} // namespace Verdalune::Core
