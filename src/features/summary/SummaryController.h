#pragma once
// The Summary panel: what the forest produces each second, one row per
// resource, each folding out to list the generators that produce it. A row is
// made for a resource the first time the player holds some of it and stays for
// the life of the panel; it hides itself while its income is 0. The figures
// are worked out again after every balance change while the panel shows; a row
// shows the figures of the change before, until its own resource next changes.

#include "ui/IPanelToggle.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "utils/EnumArray.h"
#include "model/ForestResources.h"
#include "ui/GeneratorIncomesPanel.h"

#include <cstddef>
#include <functional>
#include <string_view>

namespace Verdalune::Engine {
class Transform;
}

namespace Verdalune::Core {
class GameHandler;
class PersistData;
} // namespace Verdalune::Core
namespace Verdalune::Model {
class GameData;
}

namespace Verdalune::UI {

class Preferences;

class SummaryController : public Engine::Component, public IPanelToggle {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.SummaryController";

    using Production = GeneratorIncomesPanel::Production;

    // Set by the template: the parent of the rows.
    Engine::Transform* _ListContent = nullptr;

    void Inject(Engine::Injector& in) override;
    void WhenCreated(Core::GameHandler& gameHandler, Core::PersistData& persistData);
    // Listens to balances while enabled; each time, the figures are worked out anew and shown.
    void OnEnable() override;
    void OnDisable() override;
    // Rows for everything held so far.
    void Start() override;

    void Open() override;
    void Close() override;

    // None stands for every resource.
    void BalancesUpdated(Model::ForestResources resource);

    // Income per second of a resource from the owned generators, as last worked out.
    double Income(Model::ForestResources resource) const { return _ResourceDisplayData[resource]; }
    // Its producers in generator order, each with what it adds per second; empty when nothing produces it.
    const Production& Producers(Model::ForestResources resource) const { return _ProductionData[resource]; }
    // Every income of the owned generators (clickers make none): what is produced,
    // by which generator, how much per second.
    static void ForEachIncome(
        const Model::GameData& data,
        const std::function<void(Model::ForestResources produced, Model::ForestResources producer, double rate)>& f);

    // The resource's row, or null.
    GeneratorIncomesPanel* Row(Model::ForestResources resource) const { return slotList[resource]; }
    std::size_t RowCount() const { return rowCount; }

private:
    void InitializeSlotList();
    void UpdateAllResources();
    void DisplaySlot(Model::ForestResources resource);
    void RefreshResourceData();
    void CreateSlot(Model::ForestResources resource);
    bool Held(Model::ForestResources resource) const;

    Core::GameHandler* _GameHandler = nullptr;
    Core::PersistData* _PersistData = nullptr;
    GeneratorIncomesPanel::Factory* GeneratorIncomesFactory = nullptr;
    Utils::EnumArray<double, Model::ForestResources> _ResourceDisplayData;
    // Cleared, not freed, between two workings: the lists keep their room.
    Utils::EnumArray<Production, Model::ForestResources> _ProductionData;
    Utils::EnumArray<GeneratorIncomesPanel*, Model::ForestResources> slotList{};
    std::size_t rowCount = 0;
    Engine::Subscription balances; // while enabled
    Engine::Subscription notationChanges; // while enabled
    Preferences* _Preferences = nullptr;
};

} // namespace Verdalune::UI
