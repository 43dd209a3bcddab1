#pragma once
// The location row: one button per main panel, in a fixed order, each shown once
// its panel unlocks, and the one way to switch the panel shown. A location whose
// panel the game does not have gets no button. The main screen hands it the
// table of panels and hears each switch (PanelShown); the row hears its buttons.

#include "IPanelToggle.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "model/ForestResources.h"
#include "ui/LocationButton.h"

#include <array>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace Verdalune::Engine {
class Transform;
}

namespace Verdalune::UI {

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

    // A panel opened, after it opened: the main screen tells the game.
    Engine::Event<Model::Panels> PanelShown;

    void Inject(Engine::Injector& in) override;
    // The panels it switches between, kept by the main screen (before the first frame).
    void UsePanels(const std::map<Model::Panels, IPanelToggle*>& panels) { _Panels = &panels; }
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
    IPanelToggle* PanelOf(Model::Panels panel) const;

    const std::map<Model::Panels, IPanelToggle*>* _Panels = nullptr;
    LocationButton::Factory* _ButtonFactory = nullptr;
    IPanelToggle* _CurrentPanel = nullptr;
    std::optional<Model::Panels> currentLocation;
    std::vector<LocationButton*> buttons;
    std::vector<Engine::Subscription> presses; // its own buttons
    Engine::Subscription wispsHighlight;       // from the first showing on
};

} // namespace Verdalune::UI
