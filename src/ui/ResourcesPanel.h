#pragma once
// The foldable list of the player's balances: one slot per resource that has a
// balance (a few bookkeeping resources never get one), each refreshed on every
// balance change. The slots are made as resources first get a balance and are all
// rebuilt after a completed reset.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "model/ForestResources.h"
#include "model/OrderedMap.h"
#include "ui/ResourceSlot.h"

#include <string_view>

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

    // The slots by resource, in the order they were made.
    Utils::OrderedMap<Model::ForestResources, ResourceSlot*> slotList;

    void Inject(Engine::Injector& in) override;
    // Shows every stored balance, then rebuilds the slots after each completed reset.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // One balance changed (None: all of them).
    void UpdateBalances(Model::ForestResources resource);
    void UpdateAllResources();
    // After a completed reset: every slot is made again.
    void Reset();
    // Folds the list away or brings it back; the arrow turns over.
    void ToggleResourcePanel();

private:
    ResourceSlot& AddSlot(Model::ForestResources resource);
    // Places new slots in the list before their first floating text is placed beside them.
    void LayOutSlots();
    double Balance(Model::ForestResources resource) const;

    Core::PersistData* _PersistData = nullptr;
    ResourceSlot::Factory* _ResourceSlotFatory = nullptr;
    Engine::Subscription balanceUpdates;
    Engine::Subscription rebuildAfterResets;
};

} // namespace Verdalune::UI
