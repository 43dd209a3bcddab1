#pragma once
// The filter bar above the generator list: one button per generator category
// the player has seen, in category order. One filter applies at a time; the
// filters are rebuilt, and turned off, after a reset and on every unlock.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "model/ForestResources.h"
#include "ui/FilterButton.h"

#include <string_view>
#include <vector>

namespace Verdalune::Engine {
class Transform;
}

namespace Verdalune::Core {
class PersistData;
}

namespace Verdalune::UI {

class GeneratorsListView;
class LocationsToggler;

class FilterPanelView : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.FilterPanelView";

    // Set by the template: the parent of the buttons.
    Engine::Transform* _ListContent = nullptr;

    Model::Category PreviousFilter = Model::Category::None;

    Model::Category CurrentFilter() const { return currentFilter; }
    const std::vector<FilterButton*>& FilterButtons() const { return filterButtons; }

    void Inject(Engine::Injector& in) override;
    // The buttons of the categories seen so far.
    void Start() override;

    void CreateFilters();
    // Filters the list to one category and shows the Forest panel.
    void FilterPanel(Model::Category category);
    // Every unlocked row again, and the Forest panel.
    void TurnOffFilter();
    // Unmarks the previous filter's button and marks the current one's.
    void UpdateFilterButtons();
    // The filter off and the buttons built anew.
    void RefreshView();

private:
    FilterButton* ButtonOf(Model::Category category) const;
    void ButtonPressed(FilterButton& button);

    GeneratorsListView* _GeneratorsListView = nullptr;
    FilterButton::Factory* _FilterButtonFactory = nullptr;
    Core::PersistData* _PersistData = nullptr;
    LocationsToggler* _LocationToggler = nullptr;
    Model::Category currentFilter = Model::Category::None;
    std::vector<FilterButton*> filterButtons;
    std::vector<Engine::Subscription> presses; // its buttons, as long as they are there
};

} // namespace Verdalune::UI
