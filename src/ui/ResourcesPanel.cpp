/*
 * Keeps one slot per visible resource and feeds it from the stored balances. A balance event
 * reaches UpdateBalances, which refreshes one slot, making it if needed, or hands over to
 * UpdateAllResources when the resource is None. Both make slots through AddSlot and lay them out
 * before displaying amounts. Slots read balances from the persistence object, not from the event,
 * which names only the resource. A completed reset destroys the slots and builds them again from
 * the stored balances.
 */
#include "ui/ResourcesPanel.h"

#include "economy/GameHandler.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "model/HiddenResources.h"
#include "persistence/PersistData.h"

#include <vector>

namespace Verdalune::UI {

using Model::ForestResources;

namespace {
bool Hidden(ForestResources resource) {
    return Utils::HiddenResources::Hiddens().Contains(resource);
}
} // namespace

void ResourcesPanel::Inject(Engine::Injector& in) {
    in(_PersistData);
    in(_ResourceSlotFatory);
}

void ResourcesPanel::Start() {
    if (_PersistData && _PersistData->GameData.Resources.Count() > 0) UpdateBalances(ForestResources::None);
    // Held apart from balanceUpdates, which OnDisable drops, so a reset still rebuilds the slots
    // of a disabled panel.
    rebuildAfterResets = Core::PersistData::OnResetCompleted.Subscribe(this, &ResourcesPanel::Reset);
}

void ResourcesPanel::OnEnable() {
    balanceUpdates = Core::GameHandler::OnUpdateBalance.Subscribe(this, &ResourcesPanel::UpdateBalances);
}

void ResourcesPanel::OnDisable() {
    balanceUpdates.Reset();
}

double ResourcesPanel::Balance(ForestResources resource) const {
    return _PersistData ? _PersistData->GameData.Resources.Get(resource) : 0.0;
}

void ResourcesPanel::UpdateBalances(ForestResources resource) {
    if (resource == ForestResources::None) {
        UpdateAllResources();
        return;
    }
    // Tested before the lookup, so a hidden resource cannot get a slot here.
    if (Hidden(resource)) return;
    ResourceSlot* const* found = slotList.Find(resource);
    ResourceSlot* slot = found ? *found : nullptr;
    if (!slot) {
        slot = &AddSlot(resource);
        LayOutSlots();
    }
    slot->Display(Balance(resource));
}

void ResourcesPanel::UpdateAllResources() {
    if (!_PersistData) return;
    const Utils::ResourceDict& resources = _PersistData->GameData.Resources;
    // Differing counts only prompt a search. Hidden resources are stored but have no slot, so with
    // 12 stored, 2 of them hidden, and 10 slots the loop runs and adds nothing.
    if (static_cast<std::size_t>(resources.Count()) != slotList.Count()) {
        bool added = false;
        for (const auto& [resource, amount] : resources) {
            if (Hidden(resource) || slotList.Contains(resource)) continue;
            AddSlot(resource);
            added = true;
        }
        if (added) LayOutSlots();
    }
    // A separate pass after the layout: Display may start a floating text at the slot's position,
    // which has to be final by then.
    for (const auto& [resource, slot] : slotList)
        slot->Display(Balance(resource));
}

ResourceSlot& ResourcesPanel::AddSlot(ForestResources resource) {
    ResourceSlot& slot = *_ResourceSlotFatory->Create();
    Engine::Transform* content = _ListContent ? _ListContent->content() : nullptr;
    // Without a scroll view or its content, the slots hang directly under the panel.
    slot.gameObject().SetParent(content ? &content->gameObject() : &gameObject(), false);
    slot.SetDisplayResource(resource);
    slotList.Set(resource, &slot);
    return slot;
}

void ResourcesPanel::LayOutSlots() {
    Engine::LayoutUtility::LayoutTree(gameObject());
}

void ResourcesPanel::Reset() {
    // The objects are gathered before any is destroyed, so the loops do not walk a list that is
    // shrinking. With a content object, all its children go, whether or not slotList knows them.
    std::vector<Engine::GameObject*> gone;
    if (Engine::Transform* content = _ListContent ? _ListContent->content() : nullptr) {
        for (std::size_t i = 0; i < content->gameObject().childCount(); ++i)
            gone.push_back(&content->gameObject().GetChild(i));
    } else {
        for (const auto& [resource, slot] : slotList)
            gone.push_back(&slot->gameObject());
    }
    for (Engine::GameObject* object : gone)
        DestroyImmediate(*object);
    // The map holds plain pointers to the destroyed slots; left in, they would be found as
    // existing and displayed.
    slotList.Clear();
    UpdateAllResources();
}

void ResourcesPanel::ToggleResourcePanel() {
    if (!_ListContent) return;
    Engine::GameObject& list = _ListContent->gameObject();
    // The state before the switch: an open list is hidden and the arrow gets scale (1, 1); a
    // hidden one opens and the arrow is flipped to (1, -1).
    const bool shown = list.activeSelf();
    list.SetActive(!shown);
    if (_Arrow) _Arrow->transform().SetLocalScale(shown ? Engine::Vector2{1, 1} : Engine::Vector2{1, -1});
}

} // namespace Verdalune::UI
