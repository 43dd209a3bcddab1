#pragma once
// The Forest panel: one row per generator of the current forest, in catalogue
// order, the rows of locked generators hidden until they unlock. A marker shows
// while newly unlocked generators wait to be pressed; a category filter hides
// the rows of other categories.
//
// Rows are built once per forest: when the list first shows, and again after
// every completed reset.

#include "IPanelToggle.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "model/ForestResources.h"
#include "ui/GeneratorPanel.h"

#include <string_view>
#include <utility>
#include <vector>

namespace Verdalune::Engine {
class CanvasGroup;
class Image;
class Transform;
} // namespace Verdalune::Engine

namespace Verdalune::Core {
class GameHandler;
class PersistData;
} // namespace Verdalune::Core

namespace Verdalune::UI {

class GeneratorsListView : public Engine::Component, public IPanelToggle {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.GeneratorsListView";

    // Set by the template.
    Engine::Transform* GeneratorListContent = nullptr; // parent of the rows
    Engine::CanvasGroup* _CanvasGroup = nullptr;
    Engine::Image* _NewGeneratorHighlight = nullptr;

    // Listens to loads, resets and unlocks for the life of the scene (an unlock
    // before the rows are built has no row to show).
    void WhenInjected(GeneratorPanel::Factory& generatorFactory, Core::PersistData& persistData,
                      Core::GameHandler& gameHandler);
    void Awake() override;
    // Builds the rows.
    void Start() override;

    // Builds the rows unless they exist; hides the marker either way.
    void ShowAllGenerators();
    // After a reset: the old forest's rows go, the new forest's come.
    void Reset();
    // A generator unlocked: its row shows, and the marker until it is pressed.
    void DisplayGenerator(Model::ForestResources resource);
    void ConfirmNewGenerator(GeneratorPanel* row);
    // Shows the unlocked rows of one category (None: all of them).
    void ApplyFilter(Model::Category category);

    void Open() override;
    void Close() override;

    const std::vector<GeneratorPanel*>& GeneratrorPanels() const { return generatorPanels; }
    int NewGeneratorCount() const { return _NewGeneratorCount; }
    Model::Category CurrentFilter() const { return _CurrentFilter; }

private:
    GeneratorPanel::Factory* _GeneratorPanelFactory = nullptr;
    Core::PersistData* _PersistData = nullptr;
    Core::GameHandler* _GameHandler = nullptr;
    std::vector<GeneratorPanel*> generatorPanels;
    int _NewGeneratorCount = 0;
    Model::Category _CurrentFilter = Model::Category::None;

    Engine::Subscription loads;     // for the scene's life
    Engine::Subscription resets;    // for the scene's life
    Engine::Subscription unlocks;   // for the scene's life
    // One per unlock shown, each ended when its row is first pressed.
    std::vector<std::pair<GeneratorPanel*, Engine::Subscription>> newRowPresses;
};

} // namespace Verdalune::UI
