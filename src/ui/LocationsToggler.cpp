/*
 * Builds the row of buttons from a fixed table of panels and unlock conditions, and carries out
 * panel switches. The panels themselves are looked up in the MainPanelController, which is also
 * told of each completed switch.
 */
#include "ui/LocationsToggler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "model/Extensions.h"
#include "persistence/PersistData.h"
#include "ui/MainPanelController.h"

namespace Verdalune::UI {

using Model::ForestResources;
using Model::Panels;

namespace {

// A fraction is not enough: 0.5 keeps the panel locked, 1 unlocks it.
template <ForestResources Resource> bool HoldsOne(const Core::PersistData& persist) {
    return persist.GameData.Resources[Resource] >= 1;
}
bool Always(const Core::PersistData&) { return true; }

} // namespace

const std::array<LocationsToggler::Location, Model::PanelsCount>& LocationsToggler::Locations() {
    static const std::array<Location, Model::PanelsCount> locations = {{
        {Panels::Forest, Always},
        {Panels::Wisps, HoldsOne<ForestResources::Wisps>},
        {Panels::Summary, HoldsOne<ForestResources::Ants>},
        {Panels::ForestHealth, HoldsOne<ForestResources::MovingRoots>},
        {Panels::Travel, HoldsOne<ForestResources::ResetKnowledge>},
    }};
    return locations;
}

void LocationsToggler::Inject(Engine::Injector& in) {
    in(_PanelController);
    in(_ButtonFactory);
}

void LocationsToggler::Start() {
    for (const Location& location : Locations()) {
        if (!_PanelController->GetPanelToggle(location.panel)) continue;
        LocationButton& button = *_ButtonFactory->Create(this, location.panel);
        if (listContent) button.gameObject().SetParent(&listContent->gameObject(), false);
        // The condition must be in place before Refresh, which evaluates it to decide whether the
        // button shows.
        button.RequirementCondition = location.condition;
        button.Refresh();
        buttons.push_back(&button);
        if (location.panel == Panels::Wisps)
            wispsHighlight = Core::PersistData::OnKnowledgeReqMet.Subscribe(&button, &LocationButton::AnimatedHighlight);
        // A panel shown before the buttons were made is marked on them too.
        if (currentLocation) button.Toggle(*currentLocation);
    }
}

// The lookup comes first, so a request for a missing panel leaves the current one open and
// currentLocation unchanged.
void LocationsToggler::DisplayPanel(Panels panel) {
    IPanelToggle* next = _PanelController->GetPanelToggle(panel);
    if (!next) {
        Engine::Log::Warning("There is no " + Utils::Extensions::Readable(panel) + " panel to show");
        return;
    }
    if (_CurrentPanel) _CurrentPanel->Close();
    _CurrentPanel = next;
    // Updated before Open and PanelChanged, so code they reach that asks for CurrentLocation gets
    // the new panel.
    currentLocation = panel;
    next->Open();
    _PanelController->PanelChanged(panel);
}

} // namespace Verdalune::UI
