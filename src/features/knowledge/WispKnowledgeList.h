#pragma once
// The Wisps panel: one card per wisp knowledge item of the current forest, showing
// either the items that can be bought (those whose requirements are met, and
// those seen before) or the bought ones. It keeps looking every 1.5 s, also
// while closed, and reports each available item not seen yet, so that the Wisps
// button can call for attention; opening the panel marks them seen.
//
// The cards are rebuilt after every load and every completed migration.

#include "ui/IPanelToggle.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "features/knowledge/WispKnowledgePanel.h"
#include "model/GameData.h"
#include "model/ResourceDict.h"
#include "persistence/PersistData.h"

#include <string_view>
#include <vector>

namespace Verdalune::Engine {
class CanvasGroup;
class Text;
class Transform;
} // namespace Verdalune::Engine

namespace Verdalune::Core {
class SoundsManager;
} // namespace Verdalune::Core

namespace Verdalune::UI {

class WispKnowledgeList : public Engine::Component, public IPanelToggle {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.WispKnowledgeList";

    static constexpr float RefreshSeconds = 1.5f;
    // The toggle's label names the other view.
    static constexpr std::string_view ShowUnlocksLabel = "Show Unlocks";
    static constexpr std::string_view ShowUnlockedLabel = "Show Unlocked";

    // false: the items that can still be bought; true: the bought ones. Set by the template.
    bool ShowUnlocked = false;

    // Set by the template.
    Engine::Transform* _ListContent = nullptr;
    Engine::Text* _BtnText = nullptr;
    Engine::Text* _EmptyWispInfo = nullptr;

    void Inject(Engine::Injector& in) override;
    void Awake() override;
    // Listens to loads and resets, and looks for available items, while enabled
    // and the app is in front.
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    // Builds the cards, then closes.
    void Start() override;

    void ShowAllWispKnowledges();
    void ResetWispKnowledgeList();
    // Which cards show in the current view; reports available unseen items while closed.
    void RefreshView();

    // The list's rules without the list: whether an item of the forest's knowledge
    // has a card in this forest at all; whether the balances meet its requirements
    // (an equal balance does); and whether it is offered for sale (not bought, its
    // requirements met or its card seen before).
    static bool ListedIn(const Model::WispKnowledgeModel& item, Model::ForestType forest);
    static bool RequirementsMet(const Model::WispKnowledgeModel& item, const Utils::ResourceDict& balances);
    static bool Offered(const Model::WispKnowledgeModel& item, const Model::GameData& data);
    // The toggle button: the other view.
    void ShowUnlockedPressed();

    void Open() override;
    void Close() override;

    const std::vector<WispKnowledgePanel*>& Panels() const { return wispKnowledgesList; }
    bool IsOpen() const;

private:
    void Listen();
    void StopListening();
    void StopRefreshing();
    void ClearWispList();
    Engine::Routine RefreshKnowledge();

    std::vector<WispKnowledgePanel*> wispKnowledgesList;
    Engine::RoutineHandle refreshRoutine;
    bool checkKnowledge = true;
    Engine::CanvasGroup* _CanvasGroup = nullptr;
    Core::PersistData* _PersistData = nullptr;
    Core::SoundsManager* _SoundsManager = nullptr;
    WispKnowledgePanel::Factory* _WispPanelFactory = nullptr;

    Engine::Subscription loads;  // while enabled and in front
    Engine::Subscription resets; // while enabled and in front
    Core::PersistData::Missed missedWhileAway;
};

} // namespace Verdalune::UI
