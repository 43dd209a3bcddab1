#pragma once
// The location row: one button per main panel, in a fixed order, each shown once
// its panel unlocks, and the one way to switch the panel shown. A location whose
// panel the game does not have gets no button.

#include "IPanelToggle.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "model/ForestResources.h"
#include "ui/LocationButton.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace Verdalune::Engine {
class Transform;
}

namespace Verdalune::UI {

class MainPanelController;

class LocationsToggler : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.LocationsToggler";

    // The buttons in their row order, and when each panel unlocks.
    struct Location {
        Model::Panels panel;
        bool (*condition)(const Core::PersistData&);
    };
    static const std::array<Location, Model::PanelsCount>& Locations();

    // Set by the template: the parent of the buttons.
    Engine::Transform* listContent = nullptr;

    void Inject(Engine::Injector& in) override;
    // Makes the buttons of the panels the game has.
    void Start() override;

    // Closes the panel shown (also when it is the one asked for), opens `panel`
    // and tells everyone; nothing when the game has no such panel.
    void DisplayPanel(Model::Panels panel);

    // The panel shown; none before the first is.
    std::optional<Model::Panels> CurrentLocation() const { return currentLocation; }
    IPanelToggle* CurrentPanel() const { return _CurrentPanel; }
    const std::vector<LocationButton*>& Buttons() const { return buttons; }

private:
    MainPanelController* _PanelController = nullptr;
    LocationButton::Factory* _ButtonFactory = nullptr;
    IPanelToggle* _CurrentPanel = nullptr;
    std::optional<Model::Panels> currentLocation;
    std::vector<LocationButton*> buttons;
    Engine::Subscription wispsHighlight; // from the first showing on
};

} // namespace Verdalune::UI
