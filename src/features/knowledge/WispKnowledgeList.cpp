/*
 * Builds one card for each wisp knowledge item listed in the current forest, then decides again
 * and again which cards are visible. Start, a load or a reset rebuilds the cards hidden, and
 * RefreshView shows those that fit the chosen view. A routine calls RefreshView while the
 * component is enabled and the app is in front. Open and closed differ only in the CanvasGroup, so
 * a closed panel stays active and goes on reporting items.
 */
#include "features/knowledge/WispKnowledgeList.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "persistence/PersistData.h"
#include "ui/SoundsManager.h"

#include <algorithm>
#include <string>

namespace Verdalune::UI {

void WispKnowledgeList::Inject(Engine::Injector& in) {
    in(_PersistData);
    in(_SoundsManager);
    in(_WispPanelFactory);
}

void WispKnowledgeList::Awake() { _CanvasGroup = GetComponent<Engine::CanvasGroup>(); }

// Also runs when the app returns to the front, with no OnDisable before it. StopRefreshing ends a
// routine still held, so two never run side by side; checkKnowledge must be true again before the
// start, or the loop would end at its first test.
void WispKnowledgeList::OnEnable() {
    Listen();
    StopRefreshing();
    checkKnowledge = true;
    refreshRoutine = StartRoutine(RefreshKnowledge());
    RefreshView();
}

void WispKnowledgeList::OnDisable() { StopListening(); }

void WispKnowledgeList::OnApplicationPause(bool paused) {
    if (paused) {
        StopListening();
    } else if (isActiveAndEnabled()) {
        OnEnable();
    }
}

void WispKnowledgeList::Listen() {
    loads = Core::PersistData::OnloadDataComplete.Subscribe(this, &WispKnowledgeList::ShowAllWispKnowledges);
    resets = Core::PersistData::OnResetCompleted.Subscribe(this, &WispKnowledgeList::ResetWispKnowledgeList);
    // A load or a migration while it was not listening replaced the items its
    // cards show: they are built anew before anything looks at them.
    if (_PersistData)
        if (const auto missed = missedWhileAway.Listening(*_PersistData); missed.load || missed.reset)
            ShowAllWispKnowledges();
}

void WispKnowledgeList::StopListening() {
    loads.Reset();
    resets.Reset();
    StopRefreshing();
    if (_PersistData) missedWhileAway.StopListening(*_PersistData);
}

void WispKnowledgeList::StopRefreshing() {
    checkKnowledge = false;
    if (refreshRoutine) StopRoutine(refreshRoutine);
    refreshRoutine = {};
}

Engine::Routine WispKnowledgeList::RefreshKnowledge() {
    while (checkKnowledge) {
        RefreshView();
        co_await Engine::WaitSeconds{RefreshSeconds};
    }
}

void WispKnowledgeList::Start() {
    wispKnowledgesList.clear();
    ShowAllWispKnowledges();
    Close();
}

// The pointers are dropped first, so the list holds no card that is already destroyed. The loop
// relies on DestroyImmediate taking the child out at once, since childCount reaching 0 is its only
// end.
void WispKnowledgeList::ClearWispList() {
    wispKnowledgesList.clear();
    if (!_ListContent) return;
    Engine::GameObject& content = _ListContent->gameObject();
    while (content.childCount() > 0) DestroyImmediate(content.GetChild(content.childCount() - 1));
}

void WispKnowledgeList::ShowAllWispKnowledges() {
    ClearWispList();
    if (!_PersistData || !_WispPanelFactory) return;
    Model::GameData& data = _PersistData->GameData;
    const Model::ForestType forest = data.CurrentForest ? data.CurrentForest->Type : Model::ForestType::Regular;
    for (Model::WispKnowledgeModel& item : data.WispKnowledge) {
        if (!ListedIn(item, forest)) continue;
        WispKnowledgePanel& panel = *_WispPanelFactory->Create(&item);
        if (_ListContent) panel.gameObject().SetParent(&_ListContent->gameObject(), false);
        panel.SetupWispKnowledge();
        // A new card stays hidden until the next RefreshView finds that it fits the view.
        panel.gameObject().SetActive(false);
        wispKnowledgesList.push_back(&panel);
    }
}

void WispKnowledgeList::ResetWispKnowledgeList() { ShowAllWispKnowledges(); }

// Without a CanvasGroup the panel counts as closed, and RefreshView keeps reporting.
bool WispKnowledgeList::IsOpen() const { return _CanvasGroup && _CanvasGroup->interactable(); }

void WispKnowledgeList::RefreshView() {
    if (!_PersistData) return;
    const Model::GameData& data = _PersistData->GameData;
    const bool closed = !IsOpen();
    bool nothingShown = true;
    for (WispKnowledgePanel* panel : wispKnowledgesList) {
        const Model::WispKnowledgeModel* found = panel->Item();
        if (!found) { // its item is gone with a state replaced: the card waits for its rebuild
            panel->gameObject().SetActive(false);
            continue;
        }
        const Model::WispKnowledgeModel& item = *found;
        bool show = false;
        if (item.Unlocked && ShowUnlocked) {
            show = true;
        } else if (!item.Unlocked && !ShowUnlocked) {
            const bool met = RequirementsMet(item, data.Resources);
            const bool seen = data.SeenKnowledge.Contains(item.ID);
            // A seen item stays on offer when the balance falls: with a requirement of 100 it
            // appears at 100 and, once seen, still shows at 40.
            if (met || seen) {
                show = true;
                nothingShown = false;
                // As long as SeenKnowledge lacks the ID, each pass with the panel closed reports
                // the item again.
                if (!seen && closed) _PersistData->KnowledgeReqMet(item.ID);
            }
        }
        // Set once: a card hidden and shown again would wake and sleep for nothing.
        panel->gameObject().SetActive(show);
    }
    // nothingShown is lowered only for items on offer, so the view of bought items has to be ruled
    // out here.
    if (_EmptyWispInfo) _EmptyWispInfo->gameObject().SetActive(nothingShown && !ShowUnlocked);
}

// An empty RequiredForest lists the item in every forest.
bool WispKnowledgeList::ListedIn(const Model::WispKnowledgeModel& item, Model::ForestType forest) {
    const auto& forests = item.RequiredForest;
    return forests.empty() || std::find(forests.begin(), forests.end(), forest) != forests.end();
}

// An item without requirements passes at once, as all_of is true for an empty range.
bool WispKnowledgeList::RequirementsMet(const Model::WispKnowledgeModel& item, const Utils::ResourceDict& balances) {
    return std::all_of(item.Requirements.begin(), item.Requirements.end(),
                       [&](const Model::ResourceModel& r) { return r.Amount <= balances[r.Resource]; });
}

// Must stay in step with the test RefreshView makes for items not bought yet.
bool WispKnowledgeList::Offered(const Model::WispKnowledgeModel& item, const Model::GameData& data) {
    return !item.Unlocked && (RequirementsMet(item, data.Resources) || data.SeenKnowledge.Contains(item.ID));
}

void WispKnowledgeList::ShowUnlockedPressed() {
    // Flipped first, because the label and RefreshView both read the new value.
    ShowUnlocked = !ShowUnlocked;
    if (_BtnText) _BtnText->SetText(std::string(ShowUnlocked ? ShowUnlocksLabel : ShowUnlockedLabel));
    RefreshView();
    if (_SoundsManager) _SoundsManager->PlaySmallClick();
}

void WispKnowledgeList::Open() {
    if (_CanvasGroup) {
        _CanvasGroup->SetAlpha(1);
        _CanvasGroup->SetInteractable(true);
        _CanvasGroup->SetBlocksRaycasts(true);
    }
    // IsOpen is true by now if there is a CanvasGroup, so later passes show items without
    // reporting them.
    if (_PersistData) _PersistData->SaveKnowledgeQueue();
}

void WispKnowledgeList::Close() {
    if (!_CanvasGroup) return;
    _CanvasGroup->SetAlpha(0);
    _CanvasGroup->SetInteractable(false);
    _CanvasGroup->SetBlocksRaycasts(false);
}

} // namespace Verdalune::UI
