/*
 * Builds a button for each seen category and keeps at most one filter applied. A press comes back
 * through the button's event and either applies its category or lifts the filter; both paths
 * update the previous and current filter, then the buttons' marks, then the generator list, and
 * end on the Forest panel. The button pointers and their subscriptions are filled and cleared
 * together.
 */
#include "ui/FilterPanelView.h"

#include "engine/core/GameObject.h"
#include "persistence/PersistData.h"
#include "ui/GeneratorsListView.h"
#include "ui/LocationsToggler.h"

namespace Verdalune::UI {

using Model::Category;

void FilterPanelView::Inject(Engine::Injector& in) {
    in(_GeneratorsListView);
    in(_FilterButtonFactory);
    in(_PersistData);
    in(_LocationToggler);
}

void FilterPanelView::Start() {
    filterButtons.clear();
    presses.clear();
    CreateFilters();
}

void FilterPanelView::CreateFilters() {
    const std::vector<bool>& seen = _PersistData->GameData.SeenGeneratorCategory;
    for (Category category : {Category::Action, Category::Generator, Category::Producer, Category::Job,
                              Category::Dangers}) {
        const auto index = static_cast<std::size_t>(category);
        // The flags are indexed by the category's numeric value; a list too short to hold a
        // category counts as not seen.
        if (index >= seen.size() || !seen[index]) continue;
        FilterButton& button = *_FilterButtonFactory->Create(category);
        if (_ListContent) button.gameObject().SetParent(&_ListContent->gameObject(), false);
        filterButtons.push_back(&button);
        presses.push_back(button.Pressed.Subscribe(this, &FilterPanelView::ButtonPressed));
    }
    UpdateFilterButtons();
}

void FilterPanelView::FilterPanel(Category category) {
    PreviousFilter = currentFilter;
    currentFilter = category;
    UpdateFilterButtons();
    _GeneratorsListView->ApplyFilter(category);
    _LocationToggler->DisplayPanel(Model::Panels::Forest);
}

void FilterPanelView::TurnOffFilter() {
    PreviousFilter = currentFilter;
    currentFilter = Category::None;
    UpdateFilterButtons();
    // Forgotten once its button is unmarked, or the next UpdateFilterButtons would flip that
    // button again.
    PreviousFilter = Category::None;
    _GeneratorsListView->ApplyFilter(Category::None);
    _LocationToggler->DisplayPanel(Model::Panels::Forest);
}

void FilterPanelView::ButtonPressed(FilterButton& button) {
    if (button.Toggled())
        TurnOffFilter();
    else
        FilterPanel(button.category());
}

// Null when the category has no button, as for one not seen yet.
FilterButton* FilterPanelView::ButtonOf(Category category) const {
    for (FilterButton* button : filterButtons)
        if (button->category() == category) return button;
    return nullptr;
}

// Only the buttons whose state changes are touched, since ToggleFilters flips them. Going from Job
// to Action, Job is flipped off and Action on; the rest stay as they are.
void FilterPanelView::UpdateFilterButtons() {
    if (PreviousFilter != Category::None)
        if (FilterButton* previous = ButtonOf(PreviousFilter)) previous->ToggleFilters(currentFilter);
    if (currentFilter != Category::None)
        if (FilterButton* current = ButtonOf(currentFilter)) current->ToggleFilters(currentFilter);
}

void FilterPanelView::RefreshView() {
    // Comes first, while the marked button still exists to be unmarked.
    TurnOffFilter();
    if (_ListContent) {
        // Children must go at once, not at the end of the frame: the loop ends only when the count
        // reaches 0.
        Engine::GameObject& content = _ListContent->gameObject();
        while (content.childCount() > 0) DestroyImmediate(content.GetChild(content.childCount() - 1));
    }
    // These pointers now refer to destroyed buttons, so they are dropped before new ones are
    // added.
    filterButtons.clear();
    presses.clear();
    CreateFilters();
}

} // namespace Verdalune::UI
