#include "engine/ui/Layout.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "ui/FilterPanelView.h"

namespace Verdalune::Templates {

// The toolbar's left part: the category chips in a row, each as wide as its name.
void BuildFilterPanelView(Engine::GameObject& root) {
    auto& view = root.AddComponent<UI::FilterPanelView>();
    Kit::Root(root, Kit::Place::Of(Theme::FilterBar));
    Engine::GameObject& content = Kit::Box(root, "_ListContent", Kit::Place::Fill());
    auto& row = content.AddComponent<Engine::HorizontalLayoutGroup>();
    row.spacing = Theme::Gap + 4;
    row.padding = {6, 6, 0, 0};
    row.childAlignment = Engine::ChildAlignment::MiddleLeft;
    row.childControlWidth = true;
    row.childForceExpandWidth = false;
    row.childControlHeight = false;
    row.childForceExpandHeight = false;
    view._ListContent = &content.transform();
}

} // namespace Verdalune::Templates
