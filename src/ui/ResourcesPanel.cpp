/*
 * Keeps a ResourceSlot for each visible balance and orders the slots by what the player needs at
 * the moment. Balance events reach UpdateBalances, which writes the amounts at once; LateUpdate
 * then releases the gathered gains, refreshes the rates and rearranges the slots when due. Load,
 * restore and reset events open a short quiet spell in which gains are dropped. slotList holds
 * plain pointers, so it must be cleared whenever the slot objects are destroyed.
 */
#include "ui/ResourcesPanel.h"

#include "economy/GameHandler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "model/HiddenResources.h"
#include "model/Production.h"
#include "persistence/PersistData.h"

#include <algorithm>
#include <vector>

namespace Verdalune::UI {

using Model::ForestResources;

namespace {

// Purchases and finished tasks do not set arrangeSoon, so this regular pass is what brings the
// order up to date after them.
constexpr float ArrangeSeconds = 1;

bool Hidden(ForestResources resource) {
    return Utils::HiddenResources::Hiddens().Contains(resource);
}

// The first mention of a resource keeps its place, so callers must add the most urgent ones first.
// Hidden resources are left out here for every caller.
void Need(std::vector<ForestResources>& list, ForestResources resource) {
    if (!Hidden(resource) && std::find(list.begin(), list.end(), resource) == list.end()) list.push_back(resource);
}

} // namespace

void ResourcesPanel::Inject(Engine::Injector& in) {
    in(_PersistData);
    in(_ResourceSlotFatory);
    // Subscribed here rather than in OnEnable, and not released by OnDisable, so a reset also
    // rebuilds the slots of a disabled panel.
    rebuildAfterResets = Core::PersistData::OnResetCompleted.Subscribe(this, &ResourcesPanel::Reset);
}

void ResourcesPanel::Start() {
    // Comes before the first display, because a new slot counts up from 0 and would otherwise show
    // its whole balance as a gain.
    Quiet();
    if (_PersistData && _PersistData->GameData.Resources.Count() > 0) UpdateBalances(ForestResources::None);
}

void ResourcesPanel::OnEnable() {
    balanceUpdates = Core::GameHandler::OnUpdateBalance.Subscribe(this, &ResourcesPanel::UpdateBalances);
    quietAfterLoads = Core::PersistData::OnloadDataComplete.Subscribe(this, &ResourcesPanel::Quiet);
    quietAfterRestores = Core::PersistData::OnApplicationRestore.Subscribe(this, &ResourcesPanel::Quiet);
    quietAtResets = Core::PersistData::OnResetStarted.Subscribe(this, &ResourcesPanel::Quiet);
    quietAfterResets = Core::PersistData::OnResetCompleted.Subscribe(this, &ResourcesPanel::Quiet);
    panelChanges = Core::GameHandler::OnLocationChange.Subscribe([this](Model::Panels panel) {
        panelShown = panel;
        // The new order waits for LateUpdate instead of being worked out inside the event.
        arrangeSoon = true;
    });
}

void ResourcesPanel::OnDisable() {
    balanceUpdates.Reset();
    quietAfterLoads.Reset();
    quietAfterRestores.Reset();
    quietAtResets.Reset();
    quietAfterResets.Reset();
    panelChanges.Reset();
}

// Called in frame 100, this covers frames 100 and 101, since IsQuiet includes the last frame.
void ResourcesPanel::Quiet() { quietUntilFrame = Engine::Time::frameCount + 1; }

bool ResourcesPanel::IsQuiet() const { return Engine::Time::frameCount <= quietUntilFrame; }

double ResourcesPanel::Balance(ForestResources resource) const {
    return _PersistData ? _PersistData->GameData.Resources.Get(resource) : 0.0;
}

void ResourcesPanel::UpdateBalances(ForestResources resource) {
    if (resource == ForestResources::None) {
        UpdateAllResources();
        return;
    }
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
    // Equal counts skip the search for new balances. Hidden resources are counted on one side
    // only, so the counts can differ with nothing to add; the loop therefore checks each resource
    // itself.
    if (static_cast<std::size_t>(resources.Count()) != slotList.Count()) {
        bool added = false;
        for (const auto& [resource, amount] : resources) {
            if (Hidden(resource) || slotList.Contains(resource)) continue;
            AddSlot(resource);
            added = true;
        }
        // One layout pass serves all the slots added above.
        if (added) LayOutSlots();
    }
    for (const auto& [resource, slot] : slotList)
        slot->Display(Balance(resource));
}

ResourceSlot& ResourcesPanel::AddSlot(ForestResources resource) {
    // Needs the injected factory, so no slot can be made before Inject has run.
    ResourceSlot& slot = *_ResourceSlotFatory->Create();
    // Without a scroll view or its content, the slots hang directly under the panel; Reset makes
    // the same distinction when collecting them.
    Engine::Transform* content = _ListContent ? _ListContent->content() : nullptr;
    slot.gameObject().SetParent(content ? &content->gameObject() : &gameObject(), false);
    slot.SetDisplayResource(resource);
    slotList.Set(resource, &slot);
    arrangeSoon = true;
    return slot;
}

void ResourcesPanel::LayOutSlots() {
    Engine::LayoutUtility::LayoutTree(gameObject());
}

void ResourcesPanel::Reset() {
    // The children are collected before any is destroyed, because destroying while walking by
    // index would shift the remaining ones.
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
    // Must come before UpdateAllResources, which would otherwise take the destroyed slots for
    // existing ones and write to them.
    slotList.Clear();
    // The rebuilt slots start from 0 again, so their first amounts must not show as gains.
    Quiet();
    UpdateAllResources();
}

void ResourcesPanel::ToggleResourcePanel() {
    allShown = !allShown;
    if (_Arrow) _Arrow->transform().SetLocalScale(allShown ? Engine::Vector2{1, -1} : Engine::Vector2{1, 1});
    if (_ListContent) {
        _ListContent->StopMovement();
        _ListContent->SetVerticalNormalizedPosition(1);
    }
    if (onFold) onFold(allShown);
}

// The order of the Need calls is the order of urgency. With no stored data the result is empty,
// and at the end resources without a slot are removed, so callers can rely on each entry having
// one.
std::vector<ForestResources> ResourcesPanel::NeededNow() const {
    std::vector<ForestResources> needed;
    if (!_PersistData) return needed;
    const Model::GameData& data = _PersistData->GameData;
    const Model::ForestModel* forest = data.CurrentForest ? &*data.CurrentForest : nullptr;
    switch (panelShown) {
    case Model::Panels::Wisps:
        // Only knowledge the player has seen and not yet unlocked counts.
        for (const Model::WispKnowledgeModel& item : data.WispKnowledge)
            if (!item.Unlocked && data.SeenKnowledge.Contains(item.ID))
                for (const Model::ResourceModel& cost : item.Costs) Need(needed, cost.Resource);
        break;
    case Model::Panels::ForestHealth:
        if (forest)
            for (const Model::ResourceModel& task : forest->ForestHealthTasks) Need(needed, task.Resource);
        // Added after the tasks, and even when there is no current forest.
        Need(needed, ForestResources::Movement);
        break;
    case Model::Panels::Travel:
        if (forest)
            for (const Model::TravelRequirement& tribute : forest->TravelRequirement)
                if (!tribute.Bought) Need(needed, tribute.ResourceNeeded);
        break;
    default:
        // Panels without a case of their own land here too. The unfinished task's resource goes in
        // before any generator price.
        if (data.TaskState && !data.TaskState->IsFinished()) Need(needed, data.TaskState->task.resource);
        // Walks from the back, so the last unlocked generator's prices come first. Without a
        // current forest, every unlocked generator counts.
        for (auto g = data.Generators.rbegin(); g != data.Generators.rend(); ++g)
            if (g->Unlocked && (!forest || g->WorksIn(forest->Type)))
                for (const Model::CostModel& cost : g->Costs) Need(needed, cost.Resource);
        break;
    }
    // Only what has a balance slot.
    std::erase_if(needed, [this](ForestResources r) { return !slotList.Contains(r); });
    return needed;
}

void ResourcesPanel::ArrangeSlots() {
    std::vector<ForestResources> order = NeededNow();
    // Appends the remaining slots in the order they were made. With slots A, B, C and only C
    // needed, the order becomes C, A, B.
    for (const auto& [resource, slot] : slotList) Need(order, resource);
    int index = 0;
    for (ForestResources resource : order) {
        ResourceSlot* const* slot = slotList.Find(resource);
        if (!slot) continue;
        Engine::GameObject& object = (*slot)->gameObject();
        // Slots already in place are not touched. Filling the positions from the front means a
        // later move does not disturb those already set.
        if (object.GetSiblingIndex() != static_cast<std::size_t>(index)) object.SetSiblingIndex(index);
        ++index;
    }
}

void ResourcesPanel::LateUpdate() {
    // Runs after the frame's balance changes, so +10 and -4 in one frame reach the gain text as a
    // single +6.
    const bool quiet = IsQuiet();
    // Worked out once per frame for all slots; without stored data every rate is 0 and the slots
    // show none.
    const Utils::EnumArray<double, ForestResources> rates =
        _PersistData ? Model::Production::Rates(_PersistData->GameData) : Utils::EnumArray<double, ForestResources>{};
    for (const auto& [resource, slot] : slotList) {
        slot->ShowGains(quiet);
        slot->ShowRate(rates[resource]);
    }
    sinceArranged += Engine::Time::deltaTime;
    if (arrangeSoon || sinceArranged >= ArrangeSeconds) {
        arrangeSoon = false;
        sinceArranged = 0;
        ArrangeSlots();
    }
}

} // namespace Verdalune::UI
