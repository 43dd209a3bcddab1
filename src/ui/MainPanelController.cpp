/*
 * Assembles the main screen and connects the location row to the economy. Awake takes the elements
 * under this object, fills allPanels and hands that table to the row; Start then asks the row for
 * the Forest panel. Each switch comes back through PanelShown and is passed on to GameHandler, and
 * in the other direction GameHandler gets a callback that rebuilds the filters.
 */
#include "ui/MainPanelController.h"

#include "economy/GameHandler.h"
#include "engine/core/GameObject.h"
#include "persistence/PersistData.h"
#include "ui/AlbumButton.h"
#include "ui/BuyCountButton.h"
#include "ui/FilterPanelView.h"
#include "ui/GeneratorsListView.h"
#include "ui/LocationsToggler.h"
#include "ui/PopUpController.h"
#include "ui/SettingsButton.h"

#include <tuple>
#include <type_traits>

namespace Verdalune::UI {

using Model::Panels;

// What it takes under itself, in this order (each keeps its local placement).
// The panels of the progression features live in a layer above this one: the
// composition root hands them in with JoinPanel (wisp list, summary, forest
// health, travel, in that order), and they take their places between the filter
// panel and the location row.
constexpr auto MainPanelController::Elements() {
    return std::tuple{
        Entry(&MainPanelController::_GeneratorList, Panels::Forest),
        Entry(&MainPanelController::_FilterPanel),
        Entry(&MainPanelController::_LocationPanel),
        Entry(&MainPanelController::_BuyCount),
        Entry(&MainPanelController::_AlbumButton),
        Entry(&MainPanelController::_SettingsButton),
    };
}

void MainPanelController::Inject(Engine::Injector& in) {
    std::apply([&](auto... element) { (in(this->*element.field), ...); }, Elements());
    in(_PopUpController);
    in(_GameHandler);
}

void MainPanelController::Awake() {
    const auto place = [this](auto element) {
        auto* component = this->*element.field;
        // An element that was not injected is skipped, and the others keep their order.
        if (!component) return;
        component->gameObject().SetParent(&gameObject(), false);
        if (element.startsHidden) component->gameObject().SetActive(false);
        using T = std::remove_pointer_t<decltype(component)>;
        // The check is made at compile time because the buttons and the filter panel need not be
        // an IPanelToggle, and the assignment would not compile for a type that is not one.
        if constexpr (std::is_base_of_v<IPanelToggle, T>)
            if (element.location) allPanels[*element.location] = component;
    };
    std::apply([&](auto... element) { (place(element), ...); }, Elements());
    if (_LocationPanel) {
        // The row keeps a pointer to this map, not a copy, so panels added later by JoinPanel are
        // found as well.
        _LocationPanel->UsePanels(allPanels);
        panelSwitches = _LocationPanel->PanelShown.Subscribe(this, &MainPanelController::PanelChanged);
    }

    if (_GameHandler) {
        // Remembered separately so that OnDestroy can tell whether the handler still exists. The
        // callback captures this object and must not outlive it, which is why OnDestroy replaces
        // it with an empty one.
        refreshHookHolder = _GameHandler;
        _GameHandler->SetRefreshFilters([this] { RefreshFilters(); });
    }
}

// Works whether or not the row has made its buttons yet: it remembers the location and marks it on
// buttons made later.
void MainPanelController::Start() { _LocationPanel->DisplayPanel(Panels::Forest); }

void MainPanelController::OnEnable() {
    resets = Core::PersistData::OnResetCompleted.Subscribe(this, &MainPanelController::Reset);
}

void MainPanelController::OnDisable() { resets.Reset(); }

void MainPanelController::OnDestroy() {
    if (Core::GameHandler* handler = refreshHookHolder.get()) handler->SetRefreshFilters({});
}

void MainPanelController::JoinPanel(Panels location, IPanelToggle& panel, Engine::GameObject& object,
                                    bool startsHidden) {
    object.SetParent(&gameObject(), false);
    // Taking the row's own index pushes the row one place on, so panels keep the order of the
    // calls. With the row at 2, the first panel gets 2 and the row moves to 3; the next panel gets
    // 3. Before Awake has placed the row here, the panel is just added as a child.
    if (_LocationPanel && _LocationPanel->gameObject().parent() == &gameObject())
        object.SetSiblingIndex(_LocationPanel->gameObject().GetSiblingIndex());
    if (startsHidden) object.SetActive(false);
    allPanels[location] = &panel;
}

IPanelToggle* MainPanelController::GetPanelToggle(Panels panel) const {
    const auto found = allPanels.find(panel);
    return found == allPanels.end() ? nullptr : found->second;
}

void MainPanelController::PanelChanged(Panels panel) { _GameHandler->LocationChanged(panel); }

void MainPanelController::RefreshFilters() { _FilterPanel->RefreshView(); }

void MainPanelController::Reset() {
    RefreshFilters();
    _LocationPanel->DisplayPanel(Panels::Forest);
}

Engine::Component* MainPanelController::SpawnBonusWisp() {
    // Null has two sources, no spawner set or a factory that returned nothing, so callers have to
    // check the result.
    if (!_BonusWispSpawner) return nullptr;
    Engine::Component* wisp = _BonusWispSpawner();
    if (wisp) wisp->gameObject().SetParent(&gameObject(), false);
    return wisp;
}

std::optional<Panels> MainPanelController::CurrentPanel() const {
    return _LocationPanel ? _LocationPanel->CurrentLocation() : std::nullopt;
}

} // namespace Verdalune::UI
