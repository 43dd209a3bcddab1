/*
 * Builds the row of location buttons and switches between the main panels. Start makes a button
 * for each listed location that has a panel and routes its press to DisplayPanel, which other code
 * can also call directly. UsePanels has to come before both, because without the table no panel is
 * found and no button is made.
 */
#include "ui/LocationsToggler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "model/Extensions.h"
#include "persistence/PersistData.h"

namespace Verdalune::UI {

using Model::ForestResources;
using Model::Panels;

namespace {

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

void LocationsToggler::Inject(Engine::Injector& in) { in(_ButtonFactory); }

// Null both before UsePanels and for a location without a panel, so callers need just one check.
IPanelToggle* LocationsToggler::PanelOf(Panels panel) const {
    if (!_Panels) return nullptr;
    const auto found = _Panels->find(panel);
    return found == _Panels->end() ? nullptr : found->second;
}

void LocationsToggler::Start() {
    for (const Location& location : Locations()) {
        if (!PanelOf(location.panel)) continue;
        LocationButton& button = *_ButtonFactory->Create(location.panel);
        if (listContent) button.gameObject().SetParent(&listContent->gameObject(), false);
        // Set before Refresh, which reads it: without a condition a new button would count as
        // available only if its panel had been seen.
        button.RequirementCondition = location.condition;
        button.Refresh();
        buttons.push_back(&button);
        presses.push_back(button.Pressed.Subscribe(this, &LocationsToggler::DisplayPanel));
        if (location.panel == Panels::Wisps)
            wispsHighlight = Core::PersistData::OnKnowledgeReqMet.Subscribe(&button, &LocationButton::AnimatedHighlight);
        // A panel shown before the buttons were made is marked on them too.
        if (currentLocation) button.Toggle(*currentLocation);
    }
}

void LocationsToggler::DisplayPanel(Panels panel) {
    IPanelToggle* next = PanelOf(panel);
    if (!next) {
        Engine::Log::Warning("There is no " + Utils::Extensions::Readable(panel) + " panel to show");
        return;
    }
    if (_CurrentPanel) _CurrentPanel->Close();
    _CurrentPanel = next;
    // Both fields change before Open and PanelShown run, so code called from either already reads
    // the new panel from CurrentLocation and CurrentPanel.
    currentLocation = panel;
    next->Open();
    PanelShown.Invoke(panel);
}

} // namespace Verdalune::UI
