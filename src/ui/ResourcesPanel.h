#pragma once
// The player's balances: one slot per resource that has a balance (a few
// bookkeeping resources never get one), each refreshed on every balance change
// with its change per second. The slots are made as resources first get a balance
// and are all rebuilt after a completed reset.
//
// The card shows the balances needed now first: on the Forest panel (and the
// Summary) the current task's resource and the prices of the forest's unlocked
// generators, the newest generator's first; on the Wisps panel the prices of
// what can be learned; on Forest Health its tasks; on Travel the tributes not
// given yet; then every other balance in the order they came. Folded (at start)
// it shows the first of them; a tap on the card shows all, another folds it.
//
// Gains float only for changes made in play: those of a load, a return from the
// background or a migration show none.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "model/ForestResources.h"
#include "utils/OrderedMap.h"
#include "ui/ResourceSlot.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace Verdalune::Core {
class PersistData;
}
namespace Verdalune::Engine {
class Image;
class ScrollRect;
} // namespace Verdalune::Engine

namespace Verdalune::UI {

class ResourcesPanel : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.ResourcesPanel";

    // Set by the template: the fold arrow, and the scroll view whose content holds the slots.
    Engine::Image* _Arrow = nullptr;
    Engine::ScrollRect* _ListContent = nullptr;
    // Told each time the card folds (false) or shows every balance (true).
    std::function<void(bool allShown)> onFold;

    // The slots by resource, in the order they were made.
    Utils::OrderedMap<Model::ForestResources, ResourceSlot*> slotList;

    // Rebuilds the slots after each completed reset, from now on.
    void Inject(Engine::Injector& in) override;
    // Shows every stored balance.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    // The frame's changes to the gain texts, the rates, and the order of the slots.
    void LateUpdate() override;

    // One balance changed (None: all of them).
    void UpdateBalances(Model::ForestResources resource);
    void UpdateAllResources();
    // After a completed reset: every slot is made again.
    void Reset();
    // Shows every balance, or folds back to those needed now; the arrow turns over.
    void ToggleResourcePanel();
    bool ShowsAll() const { return allShown; }

    // The balances needed now, most needed first (see above).
    std::vector<Model::ForestResources> NeededNow() const;

private:
    ResourceSlot& AddSlot(Model::ForestResources resource);
    // Places new slots in the list before their first floating text is placed beside them.
    void LayOutSlots();
    double Balance(Model::ForestResources resource) const;
    // The balances set by the game itself in this frame and the next show no gain.
    void Quiet();
    bool IsQuiet() const;
    void ArrangeSlots();

    Core::PersistData* _PersistData = nullptr;
    ResourceSlot::Factory* _ResourceSlotFatory = nullptr;
    Engine::Subscription balanceUpdates;
    Engine::Subscription rebuildAfterResets;
    Engine::Subscription quietAfterLoads, quietAfterRestores, quietAtResets, quietAfterResets;
    Engine::Subscription panelChanges;
    bool allShown = false;
    Model::Panels panelShown = Model::Panels::Forest;
    std::int64_t quietUntilFrame = -1;
    float sinceArranged = 0;
    bool arrangeSoon = true;
};

} // namespace Verdalune::UI
