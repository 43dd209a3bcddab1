/*
 * Weighs the current forest's tasks against the balances held and turns the result into text, a
 * bar and a button state. Enabling the panel, a watched balance change and a notation change all
 * lead to CheckTasks, which takes its verdict from Check and stores it in health and canExplore.
 * The saved ForesHealthProgressed flag picks between the task look and the explored look.
 * WhenCreated has to run before the panel is enabled or started, because _PersistData is used
 * without a null test.
 */
#include "features/travel/ForestHealthController.h"

#include "economy/GameHandler.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "features/story/StoryHandler.h"
#include "model/Extensions.h"
#include "utils/MoneyFormat.h"
#include "model/ResourceTools.h"
#include "persistence/PersistData.h"
#include "ui/Preferences.h"
#include "ui/SoundsManager.h"

#include <algorithm>
#include <cmath>

namespace Verdalune::UI {

using Model::ForestResources;

namespace {

// A part the template left null is skipped, so callers need no test of their own.
void Show(Engine::Component* part, bool shown) {
    if (part) part->gameObject().SetActive(shown);
}

} // namespace

void ForestHealthController::Inject(Engine::Injector& in) {
    in(_SoundsManager);
    in(_Preferences);
}

void ForestHealthController::WhenCreated(Core::GameHandler& gameHandler, Core::PersistData& persistData,
                                         Core::StoryHandler& storyHandler) {
    _GameHandler = &gameHandler;
    _PersistData = &persistData;
    _StoryHandler = &storyHandler;
}

void ForestHealthController::Awake() {
    if (exploreButton) exploreClicks = exploreButton->onClick.Subscribe(this, &ForestHealthController::ExploreAction);
}

void ForestHealthController::Start() {
    DisplayForestHealth();
}

void ForestHealthController::OnEnable() {
    balances = Core::GameHandler::OnUpdateBalance.Subscribe(this, &ForestHealthController::BalancesUpdated);
    resets = Core::PersistData::OnResetCompleted.Subscribe(this, &ForestHealthController::DisplayForestHealth);
    if (_Preferences)
        notationChanges =
            _Preferences->OnNotationChanged.Subscribe(this, &ForestHealthController::RewriteAmounts);
    // Balances that moved while the panel was disabled went unheard, so everything is worked out
    // again here.
    Restart();
}

// The resets subscription is kept, so a migration completed while the panel is hidden still
// rewrites the description and the explore cost.
void ForestHealthController::OnDisable() {
    balances.Reset();
    notationChanges.Reset();
}

void ForestHealthController::RewriteAmounts() {
    DisplayForestHealth();
    // Called outside the null test because it also updates the bar, the percentage and the button,
    // even when there is no tasks list.
    const std::string tasks = CheckTasks();
    if (tasksList) tasksList->SetText(tasks);
}

void ForestHealthController::Open() { gameObject().SetActive(true); }

void ForestHealthController::Close() { gameObject().SetActive(false); }

void ForestHealthController::DisplayForestHealth() {
    const auto& forest = _PersistData->GameData.CurrentForest;
    if (!forest) return;
    if (forestHealthDescription) forestHealthDescription->SetText(forest->ForestHealthDescription);
    if (exploreText)
        exploreText->SetText("Explore Catastrophy\n Requires: " +
                             Preferences::IconAmount(_Preferences, ForestResources::Movement, forest->DiscoveryCost,
                                                     ExploreIconSize, ExploreCountSize, "#FFFFFF", " "));
}

// The task look goes up first because CheckTasks may call ShowExplored, which hides these parts
// again. In the reverse order an explored forest would get its tasks and button back.
void ForestHealthController::Restart() {
    Show(forestHealthSlider, true);
    Show(tasksList, true);
    Show(exploreButton, true);
    Show(checkStoryResult, false);
    const std::string tasks = CheckTasks();
    if (tasksList) tasksList->SetText(tasks);
}

std::string ForestHealthController::CheckTasks() {
    std::string text = "Tasks:\n";
    const auto& forest = _PersistData->GameData.CurrentForest;
    // Without a forest only the heading is returned; health, canExplore and the widgets keep their
    // former values.
    if (!forest) return text;
    const Utils::ResourceDict& balances = _PersistData->GameData.Resources;
    for (const Model::ResourceModel& task : forest->ForestHealthTasks) {
        const double balance = balances.Get(task.Resource);
        const bool met = balance >= task.Amount;
        if (met) text += MetTaskOpen;
        text += Preferences::Amount(_Preferences, balance) + " / " + Preferences::Amount(_Preferences, task.Amount) + " " +
                Utils::Extensions::Description(task.Resource);
        if (met) text += MetTaskClose;
        text += "\n";
    }
    const Checkup checkup = Check(_PersistData->GameData);
    health = checkup.health;
    canExplore = checkup.canExplore;

    if (_PersistData->ForesHealthProgressed)
        ShowExplored();
    else if (exploreButton)
        exploreButton->SetInteractable(canExplore);
    if (forestHealthSlider) forestHealthSlider->SetValue(static_cast<float>(health));
    // Rounded down, so a health of 0.996 reads 99% and not 100%.
    if (percentValue) percentValue->SetText(std::to_string(static_cast<int>(std::floor(health * 100))) + "%");
    return text;
}

// Each task adds at most 1, so a surplus in one cannot make up for a lack in another. Holding 50
// of 100 and 300 of 100 gives (0.5 + 1) / 2 = 0.75, and exploring stays closed because the first
// task is unmet.
ForestHealthController::Checkup ForestHealthController::Check(const Model::GameData& data) {
    Checkup checkup;
    if (!data.CurrentForest) return checkup;
    const Model::ForestModel& forest = *data.CurrentForest;
    bool allMet = true;
    double shares = 0;
    for (const Model::ResourceModel& task : forest.ForestHealthTasks) {
        const double balance = data.Resources.Get(task.Resource);
        if (!(balance >= task.Amount)) allMet = false;
        // A task asking for nothing is met by any balance.
        shares += task.Amount > 0 ? std::min(balance / task.Amount, 1.0) : 1.0;
    }
    const auto count = static_cast<double>(forest.ForestHealthTasks.size());
    // A forest without health tasks counts as complete, which leaves the Movement held as the one
    // condition for exploring.
    checkup.health = count > 0 ? shares / count : 1.0;
    checkup.canExplore = allMet && data.Resources.Get(ForestResources::Movement) >= forest.DiscoveryCost;
    return checkup;
}

void ForestHealthController::BalancesUpdated(ForestResources resource) {
    const auto& forest = _PersistData->GameData.CurrentForest;
    if (!forest) return;
    // Movement counts even when no task asks for it, since canExplore depends on it too.
    const bool watched =
        resource == ForestResources::Movement ||
        std::any_of(forest->ForestHealthTasks.begin(), forest->ForestHealthTasks.end(),
                    [resource](const Model::ResourceModel& task) { return task.Resource == resource; });
    if (!watched) return;
    const std::string tasks = CheckTasks();
    if (tasksList) tasksList->SetText(tasks);
}

void ForestHealthController::ExploreAction() {
    const auto& forest = _PersistData->GameData.CurrentForest;
    // Has to come before ShowExplored, which sets ForesHealthProgressed: after that call this test
    // would fail and the story would not be displayed.
    if (forest && !forest->storiesUnlockedByFH.empty() && !_PersistData->ForesHealthProgressed && _StoryHandler)
        _StoryHandler->DisplayStory(forest->storiesUnlockedByFH);
    ShowExplored();
    if (_SoundsManager) _SoundsManager->PlaySmallClick();
}

void ForestHealthController::ShowExplored() {
    _PersistData->ForesHealthProgressed = true;
    Show(exploreButton, false);
    Show(forestHealthSlider, false);
    Show(tasksList, false);
    Show(checkStoryResult, true);
}

} // namespace Verdalune::UI
