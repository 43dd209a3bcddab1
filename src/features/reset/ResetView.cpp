/*
 * Runs the four screens of the migration: it builds the cards, switches screens and writes the
 * texts, while picks, purchases and the confirmation are left to ResetController. The first
 * enabling makes the forest and upgrade cards, and from then on the Show methods all pass through
 * ChangeSubView. The refresh methods read the saved points and the controller's state anew each
 * time, so there is no second copy here to keep in step.
 */
#include "features/reset/ResetView.h"

#include "economy/GameHandler.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "features/reset/ForestPicture.h"
#include "features/reset/ResetController.h"
#include "model/Extensions.h"
#include "persistence/PersistData.h"
#include "ui/Preferences.h"
#include "ui/SoundsManager.h"

#include <cstdio>

namespace Verdalune::UI::Reset {

using Model::UpgradeType;

void ResetView::Inject(Engine::Injector& in) {
    in(_ResetController);
    in(_PersistData);
    in(_GameHandler);
    in(_SoundsManager);
    in(_Preferences);
    in(_ForestPickerFactory);
    in(_UpgradePickerFactory);
    in(_Assets);
    in(_Clock);
}

// The flag is never cleared, so enabling the view again keeps the first cards instead of adding a
// second set beside them. The controller's offered forests must therefore be settled before the
// view is first enabled; forests drawn later would get no card.
void ResetView::OnEnable() {
    if (cardsMade) return;
    cardsMade = true;
    for (const Model::ForestModel& forest : _ResetController->ResetForests()) {
        ForestPicker& picker = *_ForestPickerFactory->Create(forest);
        picker.gameObject().SetParent(&_ForestPickerContent->gameObject(), false);
        forestPickers.push_back(&picker);
    }
    for (const UpgradeType type : {UpgradeType::GENERATOR, UpgradeType::PRODUCTION, UpgradeType::DETAIL})
        CreateUpgradePicker(type);
    RefreshForestPoints();
    Refresh();
}

void ResetView::CreateUpgradePicker(UpgradeType type) {
    UpgradePicker& picker = *_UpgradePickerFactory->Create(type);
    picker.gameObject().SetParent(&_UpgradePickerContent->gameObject(), false);
    upgradePickers.push_back(&picker);
}

void ResetView::ShowEntryScreen() { ChangeSubView(ENTRY_SCREEN_INDEX); }
void ResetView::ShowUpgradeScreen() { ChangeSubView(UPGRADE_SCREEN_INDEX); }
void ResetView::ShowForsetScreen() { ChangeSubView(FOREST_SCREEN_INDEX); }

void ResetView::ShowSummaryScreen() {
    ChangeSubView(SUMMARY_SCREEN_INDEX);
    _ResetController->SetUpSummary();
}

// The old screen goes off before the new one comes on, so asking for the screen already shown
// leaves it visible; in the other order it would end up hidden. An index outside 0 to 3 changes
// nothing and makes no sound.
void ResetView::ChangeSubView(int index) {
    if (index < 0 || index >= ScreenCount) return;
    _Screens[static_cast<std::size_t>(_CurrentView)]->SetActive(false);
    _Screens[static_cast<std::size_t>(index)]->SetActive(true);
    _CurrentView = index;
    for (std::size_t i = 0; i < _StepMarks.size(); ++i)
        if (_StepMarks[i]) _StepMarks[i]->SetActive(static_cast<int>(i) == index);
    Refresh();
    if (_SoundsManager) _SoundsManager->PlaySmallClick();
}

void ResetView::Refresh() {
    _SummaryButton->SetInteractable(_ResetController->isPlayerReady());
}

void ResetView::RefreshForestPoints() {
    const int points = _PersistData->GameData.ResetPoints;
    _ResetPointsText->SetText("Forest Points: " + Preferences::PlainAmount(_Preferences, points, std::to_string(points)));
}

void ResetView::DisplayResetData() {
    const Engine::DateTime now = _Clock ? _Clock->Now() : Engine::Clock::RealNow();
    const Engine::DateTime began = _PersistData->GameData.CurrentForestBeginDate;
    // A clock set back to before the stay began gives zero time, not a negative span.
    const Engine::TimeSpan spent = now > began ? now - began : Engine::TimeSpan{};
    char span[96];
    std::snprintf(span, sizeof span, "%d days %d hours %d minutes", spent.Days(), spent.Hours(), spent.Minutes());
    _TimeSpentInForestText->SetText("In this forest you've spent: \n" + std::string(span));
    const int granted = _GameHandler->CalculateResetReward();
    const int total = _PersistData->GameData.ResetPoints;
    _PointsAwardText->SetText("Your spirit migration grants you: \n" +
                              Preferences::PlainAmount(_Preferences, granted, std::to_string(granted)) + " points " +
                              "(total: " + Preferences::PlainAmount(_Preferences, total, std::to_string(total)) + ")");
}

void ResetView::DisplaySelectedForest(const std::string& forestName) {
    _SelectedForestText->SetText(forestName);
    // The way to the summary opens with the pick, not only at the next screen change.
    Refresh();
}

void ResetView::DeselectAllForests() {
    for (ForestPicker* picker : forestPickers) picker->Select(false);
}

// All the cards are redone together because they draw on the same points: buying one can put
// another out of reach.
void ResetView::RefreshAllUpgradePickers() {
    for (UpgradePicker* picker : upgradePickers) picker->Refresh();
}

// The picture is found by comparing names, so forestName must be exactly the Readable text of a
// forest type. Any other text is still written, but the picture stays as it was. The confirm
// button is linked to the controller here, not when the cards are made.
void ResetView::SetUpSummaryScreen(const std::string& forestName) {
    for (int f = 0; f < Model::ForestTypeCount; ++f)
        if (Utils::Extensions::Readable(static_cast<Model::ForestType>(f)) == forestName)
            ShowForestPicture(*_ChosenForestSummaryImage, _Assets, static_cast<Model::ForestType>(f));
    _ChosenForestSummaryText->SetText(forestName);
    confirm = _ConfirmResetButton->onClick.Subscribe(_ResetController, &Controllers::ResetController::ResetConfirmed);
}

} // namespace Verdalune::UI::Reset
