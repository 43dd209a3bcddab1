/*
 * Shows one knowledge item as a card and carries out its purchase. WhenCreated binds the item and
 * subscribes to events, then SetupWispKnowledge fills the card and builds a slot per cost. From
 * then on each balance change runs through UpdateCanBuy, which updates one slot, combines all
 * slots and switches the item between Default and CanBuy. A tap goes through ApplyKnowledge, which
 * checks the balances, pays and then applies the effect. Methods fetch the item through Item
 * instead of trusting the stored pointer, because the vector that owns it can be replaced.
 */
#include "features/knowledge/WispKnowledgePanel.h"

#include "economy/GameHandler.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "model/Consts.h"
#include "model/Extensions.h"
#include "persistence/PersistData.h"
#include "ui/Preferences.h"
#include "ui/SoundsManager.h"
#include "ui/SpritesManager.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Verdalune::UI {

using Model::ForestResources;
using Model::GeneratorState;

void WispKnowledgePanel::Inject(Engine::Injector& in) {
    in(_GameHandler);
    in(_PresistData);
    in(_SpritesManager);
    in(_SoundsManager);
    in(_Preferences);
}

void WispKnowledgePanel::WhenCreated(Model::WispKnowledgeModel* wispKnowledge) {
    _CurrentKnowledge = wispKnowledge;
    if (!wispKnowledge) return;
    if (_Preferences) notationChanges = _Preferences->OnNotationChanged.Subscribe(this, &WispKnowledgePanel::UpdateCosts);
    // Kept by value, so that Item can find the entry again when the pointer no longer leads to it.
    knowledgeId = wispKnowledge->ID;
    gameObject().SetName("WispKnowledgePanel_" + std::to_string(knowledgeId));
    // A bought item needs neither the button nor the balances; it only keeps following the
    // notation.
    if (wispKnowledge->Unlocked) return;
    if (actionButton) buys = actionButton->onClick.Subscribe(this, &WispKnowledgePanel::ApplyKnowledge);
    balanceChanges = Core::GameHandler::OnUpdateBalance.Subscribe(this, &WispKnowledgePanel::UpdateCanBuy);
}

// Tests whether the stored pointer still lies inside the vector before reading through it, then
// compares the ID, since the same place may now hold another item. If ID 7 was at index 2 and a
// new state has it at index 0, the ID test fails and the search returns index 0. A null result is
// stored too, and the next call searches again.
Model::WispKnowledgeModel* WispKnowledgePanel::Item() {
    std::vector<Model::WispKnowledgeModel>& items = _PresistData->GameData.WispKnowledge;
    // std::less orders pointers even when they belong to different arrays, where a plain < gives
    // no dependable answer.
    const std::less<const Model::WispKnowledgeModel*> before;
    const bool current = !items.empty() && !before(_CurrentKnowledge, items.data()) &&
                         before(_CurrentKnowledge, items.data() + items.size()) && _CurrentKnowledge->ID == knowledgeId;
    if (current) return _CurrentKnowledge;
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&](const Model::WispKnowledgeModel& k) { return k.ID == knowledgeId; });
    _CurrentKnowledge = found == items.end() ? nullptr : &*found;
    return _CurrentKnowledge;
}

double WispKnowledgePanel::Balance(ForestResources resource) const {
    return _PresistData->GameData.Resources[resource];
}

void WispKnowledgePanel::SetupWispKnowledge() {
    Model::WispKnowledgeModel* found = Item();
    if (!found) return;
    Model::WispKnowledgeModel& item = *found;
    if (title) title->SetText(item.Name);
    if (description) description->SetText(item.Description);
    const bool hasCosts = !item.Costs.empty();
    if (costPanel) costPanel->gameObject().SetActive(hasCosts && !item.Unlocked);
    // This lasts for a bought item, which UpdateKnowledgePanelState leaves alone; for the others
    // that call sets the button again.
    if (actionButton) actionButton->SetInteractable(!item.Unlocked);

    if (hasCosts && costPanel && costSlotTemplate) {
        for (const Model::ResourceModel& cost : item.Costs)
            costSlots.Set(cost.Resource, CostPanelSlot::Create(costSlotTemplate, costPanel->gameObject(), cost.Resource));
    }

    SetUpImage();
    // Reset before the prices are checked: UpdateCanBuy acts only on a change of state, so a
    // CanBuy left in the item would keep the new card from being tinted.
    item.State = GeneratorState::Default;
    UpdateKnowledgePanelState(GeneratorState::Default);
    UpdateCosts();
}

void WispKnowledgePanel::SetUpImage() {
    const Model::WispKnowledgeModel* found = Item();
    if (!found) return;
    const Model::WispKnowledgeModel& item = *found;
    const Engine::Bitmap* badge = nullptr;
    const Engine::Bitmap* picture = nullptr;
    // An upgrade takes precedence over unlocks, and its own graphic over its resource's picture.
    // Of several unlocks only the first is pictured; with neither, the picture stays null.
    if (item.Upgrade) {
        const auto& graphic = item.Upgrade->CustomGraphicName;
        picture = graphic ? _SpritesManager->BigResourceSprite(*graphic)
                          : _SpritesManager->BigResourceSprite(item.Upgrade->Resource);
        badge = _WispPlus;
    } else {
        if (!item.Unlocks.empty()) picture = _SpritesManager->BigResourceSprite(item.Unlocks[0].UnlockedGenerator);
        badge = _WispLock;
    }
    // Comes last because it overrides the badge chosen by kind; an item without costs gets the
    // bought badge as well.
    if (item.Costs.empty() || item.Unlocked) badge = _WispBought;
    if (resourceImage) resourceImage->SetSprite(picture);
    ShowBadge(badge);
}

void WispKnowledgePanel::ShowBadge(const Engine::Bitmap* badge) {
    if (bonuseImage) bonuseImage->SetSprite(badge);
}

void WispKnowledgePanel::UpdateKnowledgePanelState(GeneratorState state) {
    const Model::WispKnowledgeModel* item = Item();
    if (!backgroundImage || !item || item->Unlocked) return;
    const bool canBuy = state == GeneratorState::CanBuy;
    backgroundImage->SetColor(canBuy ? Core::Consts::CanBuyColor : Core::Consts::DefaultColor);
    if (actionButton) actionButton->SetInteractable(canBuy);
}

void WispKnowledgePanel::UpdateCosts() {
    const Model::WispKnowledgeModel* item = Item();
    if (!item) return;
    for (const Model::ResourceModel& cost : item->Costs) {
        CostPanelSlot* slot = costSlots.Find(cost.Resource);
        if (!slot) continue;
        if (slot->costText)
            slot->costText->SetText(
                Preferences::IconAmount(_Preferences, cost.Resource, cost.Amount, 100, 100, "#FFFFFF", " "));
        // Must be stored before UpdateCanBuy, which compares the balance with the slot's amount
        // and not with the item's cost.
        slot->amount = cost.Amount;
        UpdateCanBuy(cost.Resource);
    }
}

// Only the slot of the given resource is checked again; the others keep their last result. With
// costs of 10 and 5 and balances of 10 and 3, the second slot blocks the card; when its balance
// reaches 5, nothing blocks and the item moves to CanBuy. The card is repainted only on such a
// change, not on each balance event.
void WispKnowledgePanel::UpdateCanBuy(ForestResources resource) {
    if (CostPanelSlot* slot = costSlots.Find(resource)) {
        const bool canBuy = Balance(resource) >= slot->amount;
        if (slot->costText) slot->costText->SetColor(canBuy ? AffordableColor : UnaffordableColor);
        slot->canBuy = canBuy;
    }
    bool blocked = false;
    for (const auto& [r, s] : costSlots) blocked = blocked || !s.canBuy;

    Model::WispKnowledgeModel* item = Item();
    if (!item) return;
    if (blocked && item->State == GeneratorState::CanBuy) {
        item->State = GeneratorState::Default;
        UpdateKnowledgePanelState(item->State);
    } else if (!blocked && item->State == GeneratorState::Default) {
        item->State = GeneratorState::CanBuy;
        UpdateKnowledgePanelState(item->State);
    }
}

void WispKnowledgePanel::ApplyKnowledge() {
    Model::WispKnowledgeModel* found = Item();
    // Keeps an item that is already bought from being paid for twice.
    if (!found || found->Unlocked) return;
    Model::WispKnowledgeModel& item = *found;
    // A balance changed without telling anyone (a cheat, a load) must not be
    // paid below zero: look again, and let the prices show why nothing happened.
    if (!CanPay(item, _PresistData->GameData.Resources)) {
        // Each cost is checked in turn because UpdateCanBuy refreshes just one slot per call.
        for (const Model::ResourceModel& c : item.Costs) UpdateCanBuy(c.Resource);
        return;
    }
    BuyKnowledge(item);
    Learn(item, *_GameHandler, *_PresistData);
    if (_SoundsManager) _SoundsManager->PlaySmallClick();
}

bool WispKnowledgePanel::CanPay(const Model::WispKnowledgeModel& item, const Utils::ResourceDict& balances) {
    return std::all_of(item.Costs.begin(), item.Costs.end(),
                       [&](const Model::ResourceModel& cost) { return balances.Get(cost.Resource) >= cost.Amount; });
}

// Checks nothing itself, so CanPay must have passed on the same balances. Each new balance is
// stored before it is announced, so a listener reads the reduced amount: 30 with a cost of 12 is
// announced as 18.
void WispKnowledgePanel::Pay(Model::WispKnowledgeModel& item, Core::GameHandler& gameHandler,
                             Utils::ResourceDict& balances) {
    for (const Model::ResourceModel& cost : item.Costs) {
        balances.Set(cost.Resource, balances.Get(cost.Resource) - cost.Amount);
        gameHandler.UpdateBalances(cost.Resource);
    }
    item.Unlocked = true;
}

void WispKnowledgePanel::Learn(const Model::WispKnowledgeModel& item, Core::GameHandler& gameHandler,
                               Core::PersistData& persistData) {
    gameHandler.CheckUnlocks(item.Unlocks);
    persistData.ApplyWispUpgrade(item);
}

void WispKnowledgePanel::BuyKnowledge(Model::WispKnowledgeModel& item) {
    Pay(item, *_GameHandler, _PresistData->GameData.Resources);
    // Both subscriptions end here, so later balance changes and taps no longer reach this card.
    balanceChanges.Reset();
    buys.Reset();
    if (actionButton) actionButton->SetInteractable(false);
    if (costPanel) costPanel->gameObject().SetActive(false);
    ShowBadge(_WispBought);
    // The card leaves the view of items on offer at once; the list's RefreshView shows it again
    // among the bought ones.
    gameObject().SetActive(false);
}

} // namespace Verdalune::UI
