/*
 * Draws one travel requirement and passes taps on it to the panel. WhenCreated stores the index
 * and the data that Awake needs to write the name and the first state. From then on Refresh
 * redraws the button from the saved requirement, whether the cause is a balance change, a notation
 * change or a call from the panel. The button changes no balance itself: BuyClick hands the
 * requirement to TravelPanel, whose own Refresh then redraws the buttons.
 */
#include "features/travel/TravelNeedButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "economy/GameHandler.h"
#include "features/travel/TravelPanel.h"
#include "model/Extensions.h"
#include "utils/MoneyFormat.h"
#include "utils/NumberText.h"
#include "persistence/PersistData.h"
#include "ui/Preferences.h"
#include "ui/SoundsManager.h"

namespace Verdalune::UI {

namespace {

void Show(Engine::Text* text, bool shown) {
    if (text) text->gameObject().SetActive(shown);
}

} // namespace

void TravelNeedButton::Inject(Engine::Injector& in) {
    in(_SoundsManager);
    in(_Preferences);
}

void TravelNeedButton::WhenCreated(std::size_t requirement, TravelPanel* parent, Core::PersistData& data) {
    _TravelRequirement = requirement;
    _ParentPanel = parent;
    _PersistData = &data;
}

void TravelNeedButton::Awake() {
    WriteRequirement();
    if (_MainButton) clicks = _MainButton->onClick.Subscribe(this, &TravelNeedButton::BuyClick);
    if (_Fitter) _Fitter->SetEnabled(true);
    Refresh();
}

// Nothing is redrawn here: TravelPanel::Refresh redraws each button just before switching it on,
// which covers changes missed while disabled.
void TravelNeedButton::OnEnable() {
    balances = Core::GameHandler::OnUpdateBalance.Subscribe(this, &TravelNeedButton::BalanceUpdated);
    if (_Preferences)
        notationChanges = _Preferences->OnNotationChanged.Subscribe(this, &TravelNeedButton::Refresh);
}

void TravelNeedButton::OnDisable() {
    balances.Reset();
    notationChanges.Reset();
}

Model::TravelRequirement* TravelNeedButton::Requirement() const {
    if (!_PersistData || !_PersistData->GameData.CurrentForest) return nullptr;
    auto& requirements = _PersistData->GameData.CurrentForest->TravelRequirement;
    // The index can lie past the end when the current forest has fewer requirements than buttons
    // were made for. With 3 requirements, index 3 gives null, and the callers then do nothing.
    return _TravelRequirement < requirements.size() ? &requirements[_TravelRequirement] : nullptr;
}

void TravelNeedButton::WriteRequirement() {
    const Model::TravelRequirement* requirement = Requirement();
    if (!requirement) return;
    gameObject().SetName("TravelNeedButton_" + Utils::Extensions::Readable(requirement->ResourceNeeded));
    if (_ResourceName) _ResourceName->SetText(Utils::Extensions::Description(requirement->ResourceNeeded));
}

void TravelNeedButton::BalanceUpdated(Model::ForestResources resource) {
    const Model::TravelRequirement* requirement = Requirement();
    // Balance events arrive for other resources too; only this requirement's own can change the
    // amount or its colour.
    if (requirement && requirement->ResourceNeeded == resource) Refresh();
}

void TravelNeedButton::Refresh() {
    const Model::TravelRequirement* requirement = Requirement();
    if (!requirement) return;
    const bool bought = requirement->Bought;
    if (_MainButton) _MainButton->SetInteractable(!bought);
    Show(_ResourceName, !bought);
    Show(_ResourceAmount, !bought);
    Show(_Description, !bought);
    Show(_RequireCountLabel, !bought);
    Show(_UnlockedLabel, bought);
    // _PersistData needs no test here, since Requirement returns null without it. The colour turns
    // at equality: holding exactly the amount needed already counts as affordable.
    if (_ResourceAmount) {
        // What is held against what is asked, as the forest's health tasks show it.
        const double balance = _PersistData->GameData.Resources.Get(requirement->ResourceNeeded);
        _ResourceAmount->SetText(Preferences::Amount(_Preferences, balance) + " / " +
                                 Preferences::PlainAmount(_Preferences, requirement->AmountNeeded,
                                                          Utils::GeneralText(requirement->AmountNeeded)));
        _ResourceAmount->SetColor(balance >= requirement->AmountNeeded ? AffordableColor : UnaffordableColor);
    }
}

void TravelNeedButton::BuyClick() {
    // The requirement is passed by reference into the saved list, so the Bought mark set by the
    // panel lands in the game state. The click sound below plays whether or not the payment went
    // through.
    if (Model::TravelRequirement* requirement = Requirement(); requirement && _ParentPanel)
        _ParentPanel->BuyTravelNeed(*requirement);
    if (_SoundsManager) _SoundsManager->PlaySmallClick();
}

void TravelNeedButton::ResetButton(std::size_t requirement) {
    _TravelRequirement = requirement;
    WriteRequirement();
    Refresh();
}

} // namespace Verdalune::UI
