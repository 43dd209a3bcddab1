/*
 * Keeps a row of requirement buttons in step with the current forest and offers the travel button
 * once the whole list is paid. _RequirementFulfilled mirrors the number of requirements marked
 * Bought: it is counted in SetUpButtons and Reset, raised by BuyTravelNeed, and read by Refresh to
 * choose between the two views. Travelling goes from TravelClicked through a confirmation to
 * StartTravel, which hands over to the reset controller; the completed reset comes back through
 * Reset, which binds the buttons to the new list.
 */
#include "features/travel/TravelPanel.h"

#include "economy/GameHandler.h"
#include "features/reset/ResetController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "model/ResourceModel.h"
#include "persistence/PersistData.h"
#include "ui/ConfirmDialog.h"
#include "ui/PopUpController.h"
#include "ui/Preferences.h"

namespace Verdalune::UI {

void TravelPanel::Inject(Engine::Injector& in) {
    in(_GameHandler);
    in(_ResetController);
    in(_PopUpController);
    in(_Preferences);
}

void TravelPanel::WhenInjected(Core::PersistData& persistData, TravelNeedButton::Factory& buttonFactory) {
    _PersistData = &persistData;
    _ButtonFactory = &buttonFactory;
    // Subscribed here and not in OnEnable, so a completed reset rebinds the buttons even while the
    // panel is disabled.
    resets = Core::PersistData::OnResetCompleted.Subscribe(this, &TravelPanel::Reset);
}

void TravelPanel::Awake() {
    SetUpButtons();
    Close();
}

void TravelPanel::OnEnable() { Refresh(); }

std::vector<Model::TravelRequirement>* TravelPanel::Requirements() const {
    if (!_PersistData || !_PersistData->GameData.CurrentForest) return nullptr;
    return &_PersistData->GameData.CurrentForest->TravelRequirement;
}

// A button's position in _TravelRequirementsButtons must equal its requirement index, since
// Refresh and Reset pair them by position. Callers therefore create buttons in ascending order.
TravelNeedButton& TravelPanel::CreateButton(std::size_t requirement) {
    TravelNeedButton& button = *_ButtonFactory->Create(requirement, this);
    if (_ListContent) button.gameObject().SetParent(&_ListContent->gameObject(), false);
    _TravelRequirementsButtons.push_back(&button);
    return button;
}

void TravelPanel::SetUpButtons() {
    _RequirementFulfilled = 0;
    const std::vector<Model::TravelRequirement>* requirements = Requirements();
    if (!requirements) return;
    for (std::size_t i = 0; i < requirements->size(); ++i) {
        CreateButton(i);
        if ((*requirements)[i].Bought) ++_RequirementFulfilled;
    }
}

void TravelPanel::Open() {
    if (!_CanvasSettings) return;
    _CanvasSettings->SetAlpha(1);
    _CanvasSettings->SetInteractable(true);
    _CanvasSettings->SetBlocksRaycasts(true);
}

// Only the canvas group changes; the object stays active, so its buttons keep listening to
// balances while the panel is out of sight.
void TravelPanel::Close() {
    if (!_CanvasSettings) return;
    _CanvasSettings->SetAlpha(0);
    _CanvasSettings->SetInteractable(false);
    _CanvasSettings->SetBlocksRaycasts(false);
}

void TravelPanel::Refresh() {
    const std::vector<Model::TravelRequirement>* requirements = Requirements();
    const std::size_t count = requirements ? requirements->size() : 0;
    // With 2 of 3 paid, 2 < 3 keeps the list up; the third payment makes it 3 < 3 and the travel
    // button replaces the list. An empty list gives 0 < 0, so travel is offered at once.
    const bool open = _RequirementFulfilled < static_cast<int>(count);
    for (std::size_t i = 0; i < _TravelRequirementsButtons.size(); ++i) {
        TravelNeedButton& button = *_TravelRequirementsButtons[i];
        button.Refresh();
        // Buttons beyond the current list are hidden and kept for a later forest with more
        // requirements.
        button.gameObject().SetActive(open && i < count);
    }
    if (_TravelButton) {
        _TravelButton->gameObject().SetActive(!open);
        // A migration under way is not started a second time.
        _TravelButton->SetInteractable(!_PersistData || !_PersistData->IsResetInProgress());
    }
    if (_TravelDescription) _TravelDescription->gameObject().SetActive(!open);
}

void TravelPanel::BuyTravelNeed(Model::TravelRequirement& requirement) {
    // The count rises only after a successful payment; raising it on a refused one would end the
    // list too early.
    if (!_GameHandler || !PayRequirement(*_GameHandler, requirement)) return;
    ++_RequirementFulfilled;
    Refresh();
}

bool TravelPanel::PayRequirement(Core::GameHandler& gameHandler, Model::TravelRequirement& requirement) {
    if (requirement.Bought) return false;
    // A debit the balance cannot cover is refused.
    if (!gameHandler.AddToBalance(Model::ResourceModel(requirement.ResourceNeeded, -requirement.AmountNeeded)))
        return false;
    // Marked only once the debit has gone through, so a refused payment leaves the requirement
    // open for another try.
    requirement.Bought = true;
    return true;
}

void TravelPanel::TravelClicked() {
    if (_PersistData && _PersistData->IsResetInProgress()) return;
    // The answer may come after the panel is gone, so the callback holds an ObjectRef and does
    // nothing when it yields null.
    Engine::ObjectRef<TravelPanel> panel(this);
    ConfirmRequest request{[] {
                               return std::string("Set off on the spirit migration?\nThis forest stays behind; your "
                                                  "journey begins in the forest you pick.");
                           },
                           "Travel on", [panel] {
                               if (TravelPanel* travel = panel.get()) travel->StartTravel();
                           }};
    // A true result means the dialog has taken over and will call back; otherwise travel starts
    // without a question.
    if (ConfirmDialog::AskFirst(_PopUpController, _Preferences, std::move(request))) return;
    StartTravel();
}

void TravelPanel::StartTravel() {
    // Tested again because a migration may have begun between the question and its answer.
    if (_PersistData && _PersistData->IsResetInProgress()) return;
    if (!_ResetController) {
        Engine::Log::Error("The game has no reset controller to start the spirit migration");
        return;
    }
    _ResetController->ResetStarted();
    // Comes after ResetStarted so that the travel button is set from the reset state as it stands
    // by then.
    Refresh();
    Close();
}

void TravelPanel::Reset() {
    _RequirementFulfilled = 0;
    const std::vector<Model::TravelRequirement>* requirements = Requirements();
    const std::size_t count = requirements ? requirements->size() : 0;
    // Existing buttons are reused and missing ones created: going from 3 requirements to 5 rebinds
    // 0 to 2 and adds 3 and 4.
    for (std::size_t i = 0; i < count; ++i) {
        if (i < _TravelRequirementsButtons.size())
            _TravelRequirementsButtons[i]->ResetButton(i);
        else
            CreateButton(i);
        if ((*requirements)[i].Bought) ++_RequirementFulfilled;
    }
    Refresh();
}

} // namespace Verdalune::UI
