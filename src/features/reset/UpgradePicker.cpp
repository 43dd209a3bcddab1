/*
 * Shows one upgrade offer as a card and passes a press on its button to the controller.
 * WhenCreated fixes the kind of upgrade, and that kind then selects the wording, the offer in the
 * saved data and the controller's check for buying. Refresh rewrites the whole card from the
 * current offer, so it has to run again whenever the points or the offers change. A purchase does
 * this for all cards by way of the controller.
 */
#include "features/reset/UpgradePicker.h"

#include "content/GeneratorsDefinition.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "features/reset/ForestPicture.h"
#include "features/reset/ResetController.h"
#include "model/Consts.h"
#include "model/Extensions.h"
#include "utils/NumberText.h"
#include "persistence/PersistData.h"
#include "ui/Preferences.h"
#include "ui/SoundsManager.h"

#include <cmath>
#include <string>
#include <vector>

namespace Verdalune::UI::Reset {

using UpgradeKind = Model::UpgradeType;

namespace {

constexpr Engine::Color CannotBuyColor{0, 0, 0, 1};

struct Wording {
    std::string_view title;
    std::string_view description;
};

// The views point at string literals, which live as long as the program, so returning them by
// value is fine. The default branch serves DETAIL.
Wording WordingOf(UpgradeKind type) {
    switch (type) {
    case UpgradeKind::GENERATOR:
        return {"Permament Generator", "Buying this will allow you to start game with generators unlocked."};
    case UpgradeKind::PRODUCTION:
        return {"Generator Boost", "Buying this will give you permament boost to resource production."};
    default:
        return {"Forest Detail", "Buying this will give you additional information about forests."};
    }
}

} // namespace

void UpgradePicker::Inject(Engine::Injector& in) {
    in(_SoundsManager);
    in(_Preferences);
    in(_Assets);
}

// The card is not filled here: the texts appear with the next Refresh, which OnEnable also runs.
// The kind, controller and data must be set before that, since Refresh leaves the card untouched
// without an offer or a controller.
void UpgradePicker::WhenCreated(UpgradeKind type, Controllers::ResetController* controller,
                                Core::PersistData* data) {
    _UpgradeType = type;
    _Controller = controller;
    _PersistData = data;
    gameObject().SetName("UpgradePicker_" + Utils::Extensions::Readable(type));
    clicked = _UpgradeButton->onClick.Subscribe(this, &UpgradePicker::UpgradeClicked);
}

void UpgradePicker::OnEnable() { Refresh(); }

// The pointer leads into the saved data and is not owned by the card, so it is fetched again for
// each Refresh and not kept. It is null while there is no data or no set of upgrades.
const Model::UpgradeOffer* UpgradePicker::Offer() const {
    if (!_PersistData || !_PersistData->GameData.ResetUpgrades) return nullptr;
    const Model::UpgradeModel& upgrades = *_PersistData->GameData.ResetUpgrades;
    switch (_UpgradeType) {
    case UpgradeKind::GENERATOR: return &upgrades.CurrentGeneratorOffer;
    case UpgradeKind::PRODUCTION: return &upgrades.CurrentBoostOffer;
    case UpgradeKind::DETAIL: return &upgrades.CurrentDetailOffer;
    default: return nullptr;
    }
}

bool UpgradePicker::CanBuy() const {
    switch (_UpgradeType) {
    case UpgradeKind::GENERATOR: return _Controller->CanBuyGenerator();
    case UpgradeKind::PRODUCTION: return _Controller->CanBuyBoost();
    case UpgradeKind::DETAIL: return _Controller->CanBuyDetail();
    default: return false;
    }
}

void UpgradePicker::Refresh() {
    const Model::UpgradeOffer* offer = Offer();
    if (!offer || !_Controller) return;
    const Wording words = WordingOf(_UpgradeType);
    _Title->SetText(std::string(words.title));
    _Description->SetText(std::string(words.description));
    // Forest detail concerns no resource, so its name and count are hidden; the other two kinds
    // turn them on again.
    const bool namesResource = _UpgradeType != UpgradeKind::DETAIL;
    _ResourceName->gameObject().SetActive(namesResource);
    _ResourceCount->gameObject().SetActive(namesResource);
    if (namesResource) {
        _ResourceName->SetText(Utils::Extensions::Description(offer->Resource));
        // A boost adds its count to the generator's production factor of 1: 0.3 is +30 %.
        const double percent = std::round(static_cast<double>(offer->Count) * 100 * 100) / 100;
        // A generator offer with a count of 5 reads "x5". For a boost, rounding to two decimals
        // removes the noise of a float: 0.3 may arrive as 0.3000000119, which gives 3000.000119,
        // rounds to 3000 and is shown as "+30%".
        _ResourceCount->SetText(_UpgradeType == UpgradeKind::GENERATOR ? "x" + Utils::GeneralText(offer->Count)
                                                                       : "+" + Utils::GeneralText(percent) + "%");
    }
    _UpgradeButton->SetInteractable(CanBuy());
    _Cost->SetText("Cost: " + Preferences::PlainAmount(_Preferences, offer->Price, std::to_string(offer->Price)) +
                   " Forest special points");
    // The comparison is strict, so points equal to the price count as enough: 10 points against a
    // price of 10 give the affordable colour.
    _Cost->SetColor(_PersistData->GameData.ResetPoints < offer->Price ? CannotBuyColor : Core::Consts::CanBuyColor);
    SetUpConernsForests(*offer);
}

// The "all" text and the forest pictures exclude each other. The text stands for forest detail and
// for a resource whose list holds as many forests as there are types; otherwise the pictures fill
// the slots from the first one. Slots beyond the list are hidden, so none keeps a picture from an
// earlier offer, and forests beyond the last slot are not drawn.
void UpgradePicker::SetUpConernsForests(const Model::UpgradeOffer& offer) {
    const std::vector<Model::ForestType> forests =
        _UpgradeType == UpgradeKind::DETAIL ? std::vector<Model::ForestType>{}
                                            : Core::GeneratorsDefinition::GetForestsForRersource(offer.Resource);
    const bool everyForest =
        _UpgradeType == UpgradeKind::DETAIL || static_cast<int>(forests.size()) == Model::ForestTypeCount;
    _allText->gameObject().SetActive(everyForest);
    for (std::size_t i = 0; i < _ForestsInUpgradeList.size(); ++i) {
        Engine::Image& slot = *_ForestsInUpgradeList[i];
        const bool shown = !everyForest && i < forests.size();
        slot.gameObject().SetActive(shown);
        if (shown) ShowForestPicture(slot, _Assets, forests[i]);
    }
}

// The purchase comes first so that the refresh shows the points left and the offers as they stand
// after it.
void UpgradePicker::UpgradeClicked() {
    _Controller->BuyResetUpgrade(_UpgradeType);
    _Controller->RefreshUpgradePickers();
    if (_SoundsManager) _SoundsManager->PlayBigClick();
}

} // namespace Verdalune::UI::Reset
