#pragma once
// The main screen: it takes the main panels, the filter bar, the location row and
// the small buttons under itself, keeps the table of panels the location row
// switches between, and shows the Forest panel first and after every reset.
//
// An element joins with its injected field below and one Element(...) line in
// Elements() in MainPanelController.cpp, in its place in the order; a main
// panel names its location there and is then in allPanels. The panels of the
// progression features, which this layer cannot name, join through JoinPanel.

#include "IPanelToggle.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "model/ForestResources.h"

#include <concepts>
#include <functional>
#include <map>
#include <optional>
#include <string_view>

namespace Verdalune::Core {
class GameHandler;
}

namespace Verdalune::UI {

class AlbumButton;
class BuyCountButton;
class FilterPanelView;
class GeneratorsListView;
class LocationsToggler;
class PopUpController;
class SettingsButton;

class MainPanelController : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.MainPanelController";

    // The panels the location row switches between.
    std::map<Model::Panels, IPanelToggle*> allPanels;

    void Inject(Engine::Injector& in) override;
    // Takes the elements under itself, builds the table of panels, and gives the
    // economy its way to rebuild the filters after an unlock.
    void Awake() override;
    // The Forest panel.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // A main panel of a progression feature, from the composition root before the
    // first frame: taken under the main panel before the location row (keeping its
    // local placement), deactivated when it starts hidden, shown by its location.
    template <class T>
        requires std::derived_from<T, Engine::Component> && std::derived_from<T, IPanelToggle>
    void JoinPanel(Model::Panels location, T& panel, bool startsHidden = false) {
        JoinPanel(location, panel, panel.gameObject(), startsHidden);
    }
    void JoinPanel(Model::Panels location, IPanelToggle& panel, Engine::GameObject& object, bool startsHidden);

    // Null when the game has no such panel.
    IPanelToggle* GetPanelToggle(Model::Panels panel) const;
    void PanelChanged(Model::Panels panel);
    void RefreshFilters();
    // After a reset: the filters rebuilt, the Forest panel shown.
    void Reset();

    // How bonus wisps are made; the composition root hands the factory over.
    template <class F> void SetBonusWispSpawner(F& factory) {
        _BonusWispSpawner = [&factory]() -> Engine::Component* { return factory.Create(); };
    }
    // A new bonus wisp under the main panel (local placement kept); null when the
    // game has no wisps.
    Engine::Component* SpawnBonusWisp();

    // The panel shown; none before the first is.
    std::optional<Model::Panels> CurrentPanel() const;
    LocationsToggler& Locations() const { return *_LocationPanel; }

private:
    template <class T> struct Element {
        T* MainPanelController::*field;
        std::optional<Model::Panels> location{};
        bool startsHidden = false;
    };
    template <class T>
    static constexpr Element<T> Entry(T* MainPanelController::*field, std::optional<Model::Panels> location = {},
                                      bool startsHidden = false) {
        return {field, location, startsHidden};
    }
    static constexpr auto Elements();

    GeneratorsListView* _GeneratorList = nullptr;
    LocationsToggler* _LocationPanel = nullptr;
    FilterPanelView* _FilterPanel = nullptr;
    BuyCountButton* _BuyCount = nullptr;
    AlbumButton* _AlbumButton = nullptr;
    SettingsButton* _SettingsButton = nullptr;
    PopUpController* _PopUpController = nullptr;
    Core::GameHandler* _GameHandler = nullptr;
    std::function<Engine::Component*()> _BonusWispSpawner;

    Engine::ObjectRef<Core::GameHandler> refreshHookHolder;
    Engine::Subscription panelSwitches; // its location row
    Engine::Subscription resets;        // while enabled
};

} // namespace Verdalune::UI
