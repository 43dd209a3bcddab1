/*
 * Guides a migration from its start to the confirmed forest and owns the single view that shows
 * it. Whether a migration is open is read from PersistData, so OnEnable can bring the view back
 * for one already in progress. The chosen forest lives only here, from ChooseForest until
 * ResetConfirmed hands it to Core::Reset. Purchases are checked against the saved points and
 * offers, then also passed to Core::Reset.
 */
#include "features/reset/ResetController.h"

#include "economy/GameHandler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "model/Extensions.h"
#include "persistence/PersistData.h"
#include "reset/Reset.h"
#include "ui/SoundsManager.h"

namespace Verdalune::Controllers {

using Model::UpgradeType;

void ResetController::Inject(Engine::Injector& in) {
    in(_PersistData);
    in(_GameHandler);
    in(_ResetViewFactory);
    in(_SoundsManager);
}

void ResetController::OnEnable() {
    if (_PersistData && _PersistData->IsResetInProgress()) ShowResetView();
}

void ResetController::Start() {
    if (_CurrentView) gameObject().SetAsLastSibling();
}

// If a migration is already open, this only brings up its view and does not start another.
void ResetController::ResetStarted() {
    if (!_PersistData->IsResetInProgress()) NewReset();
    ShowResetView();
}

void ResetController::NewReset() {
    // A choice left from an earlier migration must not be confirmed in this one.
    _ChosenForest.reset();
    Core::Reset::Start(*_PersistData, *_GameHandler);
}

void ResetController::ShowResetView() {
    // One view at a time: a second call leaves the current one and its screen as they are.
    if (_CurrentView) return;
    // A save can hold an open migration without its forests: with none to pick the
    // player could never leave, so three are drawn anew.
    if (ResetForests().empty()) {
        Engine::Log::Warning("The open migration offers no forest: drawing new ones");
        _PersistData->GameData.ResetForests = Model::ForestModel::GenerateForestsForReset();
    }
    _CurrentView = _ResetViewFactory->Create();
    _CurrentView->gameObject().SetParent(&gameObject(), false);
    _CurrentView->ShowEntryScreen();
    _CurrentView->DisplayResetData();
    gameObject().SetAsLastSibling();
}

const std::vector<Model::ForestModel>& ResetController::ResetForests() const {
    return _PersistData->GameData.ResetForests;
}

void ResetController::ChooseForest(const Model::ForestModel& forest) {
    _ChosenForest = forest;
    if (!_CurrentView) return;
    _CurrentView->DisplaySelectedForest(Utils::Extensions::Readable(forest.Type));
    // Clears every frame; the tapped ForestPicker then sets its own, which leaves one framed.
    _CurrentView->DeselectAllForests();
}

void ResetController::SetUpSummary() {
    if (_CurrentView && _ChosenForest)
        _CurrentView->SetUpSummaryScreen(Utils::Extensions::Readable(_ChosenForest->Type));
}

// Does nothing until a forest is chosen and a migration is open.
void ResetController::ResetConfirmed() {
    if (!_ChosenForest || !_PersistData->IsResetInProgress()) return;
    Model::ForestModel chosen = std::move(*_ChosenForest);
    // Moving the value out leaves the optional engaged, so it is emptied by hand; a second
    // confirmation then stops at the check above.
    _ChosenForest.reset();
    Core::Reset::Confirm(*_GameHandler, std::move(chosen));
    if (_CurrentView) Destroy(_CurrentView->gameObject());
    // Cleared so that ShowResetView can build a new view next time.
    _CurrentView = nullptr;
    if (_SoundsManager) _SoundsManager->PlayResetSound();
}

bool ResetController::CanBuy(UpgradeType type) const { return CanBuy(_PersistData->GameData, type); }

// False without upgrade data or for a type that has no offer here. Points equal to the price are
// enough: 5 points buy an offer of 5.
bool ResetController::CanBuy(const Model::GameData& data, UpgradeType type) {
    const auto& upgrades = data.ResetUpgrades;
    if (!upgrades) return false;
    const Model::UpgradeOffer* offer = type == UpgradeType::GENERATOR    ? &upgrades->CurrentGeneratorOffer
                                       : type == UpgradeType::PRODUCTION ? &upgrades->CurrentBoostOffer
                                       : type == UpgradeType::DETAIL     ? &upgrades->CurrentDetailOffer
                                                                         : nullptr;
    return offer && data.ResetPoints >= offer->Price;
}

bool ResetController::CanBuyGenerator() const { return CanBuy(UpgradeType::GENERATOR); }
bool ResetController::CanBuyBoost() const { return CanBuy(UpgradeType::PRODUCTION); }
bool ResetController::CanBuyDetail() const { return CanBuy(UpgradeType::DETAIL); }

void ResetController::BuyResetUpgrade(UpgradeType type) {
    // CanBuy looks only at points and price, so the open migration is checked separately.
    if (!_PersistData->IsResetInProgress() || !CanBuy(type)) return;
    Core::Reset::BuyUpgrade(*_PersistData, type);
}

// BuyResetUpgrade does not touch the view, so new offers and points appear through this call.
void ResetController::RefreshUpgradePickers() {
    if (!_CurrentView) return;
    _CurrentView->RefreshAllUpgradePickers();
    _CurrentView->RefreshForestPoints();
}

} // namespace Verdalune::Controllers
