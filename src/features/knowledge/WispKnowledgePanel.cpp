#include "features/knowledge/WispKnowledgePanel.h"

#include "economy/GameHandler.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "model/Consts.h"
#include "model/Extensions.h"
#include "model/ResourceTools.h"
#include "persistence/PersistData.h"
#include "ui/SoundsManager.h"
#include "ui/SpritesManager.h"

#include <string>

namespace Verdalune::UI {

using Model::ForestResources;
using Model::GeneratorState;

void WispKnowledgePanel::Inject(Engine::Injector& in) {
    in(_GameHandler);
    in(_PresistData);
    in(_SpritesManager);
    in(_SoundsManager);
}

void WispKnowledgePanel::WhenCreated(Model::WispKnowledgeModel* wispKnowledge) {
    _CurrentKnowledge = wispKnowledge;
    gameObject().SetName("WispKnowledgePanel_" + std::to_string(Item().ID));
    if (Item().Unlocked) return;
    if (actionButton) buys = actionButton->onClick.Subscribe(this, &WispKnowledgePanel::ApplyKnowledge);
    balanceChanges = Core::GameHandler::OnUpdateBalance.Subscribe(this, &WispKnowledgePanel::UpdateCanBuy);
}

double WispKnowledgePanel::Balance(ForestResources resource) const {
    return _PresistData->GameData.Resources[resource];
}

void WispKnowledgePanel::SetupWispKnowledge() {
    Model::WispKnowledgeModel& item = Item();
    if (title) title->SetText(item.Name);
    if (description) description->SetText(item.Description);
    const bool hasCosts = !item.Costs.empty();
    if (costPanel) costPanel->gameObject().SetActive(hasCosts && !item.Unlocked);
    if (actionButton) actionButton->SetInteractable(!item.Unlocked);

    if (hasCosts && costPanel && costSlotPrefab) {
        for (const Model::ResourceModel& cost : item.Costs) {
            Engine::GameObject& slot = costSlotPrefab(costPanel->gameObject());
            slot.SetName("CostPanelSlot_" + Utils::Extensions::Readable(cost.Resource));
            CostPanelSlot entry;
            entry.costText = slot.GetComponentInChildren<Engine::Text>(true);
            entry.resource = cost.Resource;
            costSlots.Set(cost.Resource, entry);
        }
    }

    SetUpImage();
    item.State = GeneratorState::Default;
    UpdateKnowledgePanelState(GeneratorState::Default);
    UpdateCosts();
}

void WispKnowledgePanel::SetUpImage() {
    const Model::WispKnowledgeModel& item = Item();
    const Engine::Bitmap* badge = nullptr;
    const Engine::Bitmap* picture = nullptr;
    if (item.Upgrade) {
        const auto& graphic = item.Upgrade->CustomGraphicName;
        picture = graphic ? _SpritesManager->BigResourceSprite(*graphic)
                          : _SpritesManager->BigResourceSprite(item.Upgrade->Resource);
        badge = _WispPlus;
    } else {
        if (!item.Unlocks.empty()) picture = _SpritesManager->BigResourceSprite(item.Unlocks[0].UnlockedGenerator);
        badge = _WispLock;
    }
    if (item.Costs.empty() || item.Unlocked) badge = _WispBought;
    if (resourceImage) resourceImage->SetSprite(picture);
    ShowBadge(badge);
}

void WispKnowledgePanel::ShowBadge(const Engine::Bitmap* badge) {
    if (bonuseImage) bonuseImage->SetSprite(badge);
}

void WispKnowledgePanel::UpdateKnowledgePanelState(GeneratorState state) {
    if (!backgroundImage || Item().Unlocked) return;
    const bool canBuy = state == GeneratorState::CanBuy;
    backgroundImage->SetColor(canBuy ? Core::Consts::CanBuyColor : Core::Consts::DefaultColor);
    if (actionButton) actionButton->SetInteractable(canBuy);
}

void WispKnowledgePanel::UpdateCosts() {
    const Model::WispKnowledgeModel& item = Item();
    for (const Model::ResourceModel& cost : item.Costs) {
        CostPanelSlot* slot = costSlots.Find(cost.Resource);
        if (!slot) continue;
        if (slot->costText)
            slot->costText->SetText(
                Utils::ResourceTools::IconAmountFormatted(cost.Resource, cost.Amount, 100, 100, "#FFFFFF", " "));
        slot->amount = cost.Amount;
        UpdateCanBuy(cost.Resource);
    }
}

void WispKnowledgePanel::UpdateCanBuy(ForestResources resource) {
    if (CostPanelSlot* slot = costSlots.Find(resource)) {
        const bool canBuy = Balance(resource) >= slot->amount;
        if (slot->costText) slot->costText->SetColor(canBuy ? AffordableColor : UnaffordableColor);
        slot->canBuy = canBuy;
    }
    bool blocked = false;
    for (const auto& [r, s] : costSlots) blocked = blocked || !s.canBuy;

    Model::WispKnowledgeModel& item = Item();
    if (blocked && item.State == GeneratorState::CanBuy) {
        item.State = GeneratorState::Default;
        UpdateKnowledgePanelState(item.State);
    } else if (!blocked && item.State == GeneratorState::Default) {
        item.State = GeneratorState::CanBuy;
        UpdateKnowledgePanelState(item.State);
    }
}

void WispKnowledgePanel::ApplyKnowledge() {
    Model::WispKnowledgeModel& item = Item();
    if (item.Unlocked) return;
    // A balance changed without telling anyone (a cheat, a load) must not be
    // paid below zero: look again, and let the prices show why nothing happened.
    for (const Model::ResourceModel& cost : item.Costs) {
        if (Balance(cost.Resource) >= cost.Amount) continue;
        for (const Model::ResourceModel& c : item.Costs) UpdateCanBuy(c.Resource);
        return;
    }
    BuyKnowledge();
    _GameHandler->CheckUnlocks(item.Unlocks);
    _PresistData->ApplyWispUpgrade(item);
    if (_SoundsManager) _SoundsManager->PlaySmallClick();
}

void WispKnowledgePanel::BuyKnowledge() {
    Model::WispKnowledgeModel& item = Item();
    Utils::ResourceDict& balances = _PresistData->GameData.Resources;
    for (const Model::ResourceModel& cost : item.Costs) {
        balances.Set(cost.Resource, balances.Get(cost.Resource) - cost.Amount);
        _GameHandler->UpdateBalances(cost.Resource);
    }
    item.Unlocked = true;
    balanceChanges.Reset();
    buys.Reset();
    if (actionButton) actionButton->SetInteractable(false);
    if (costPanel) costPanel->gameObject().SetActive(false);
    ShowBadge(_WispBought);
    gameObject().SetActive(false);
}

} // namespace Verdalune::UI
