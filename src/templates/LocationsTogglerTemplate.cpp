#include "engine/ui/Layout.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "ui/hint/HintKeepOut.h"
#include "ui/LocationsToggler.h"

namespace Verdalune::Templates {

namespace {
// The bar reaches below the screen's edge, so only its top corners are round.
constexpr float Overhang = 60;
}

// The tab bar at the bottom of the screen: a wood bar with the location buttons
// centred on it (a hint beside a button then has room on either side).
void BuildLocationsToggler(Engine::GameObject& root) {
    auto& toggler = root.AddComponent<UI::LocationsToggler>();
    // No hint bubble covers the tabs: one pointing at a tab sits above the bar.
    root.AddComponent<UI::Hint::HintKeepOut>();
    Kit::Root(root, Kit::Place::Of(Theme::TabBar));
    Theme::PanelLook look = Theme::WoodLook;
    look.radius = 44;
    Kit::Panel(root, "TabBar", Kit::Place::TopLeft(0, 0, Theme::ScreenWidth, Theme::TabBarHeight + Overhang), look);
    Engine::GameObject& content = Kit::Box(root, "listContent", Kit::Place::Fill(Theme::ScreenMargin, 6, Theme::ScreenMargin, 0));
    auto& row = content.AddComponent<Engine::HorizontalLayoutGroup>();
    // All five locations fit the bar's width (buttons are 180 wide).
    row.spacing = Theme::Gap;
    row.childAlignment = Engine::ChildAlignment::MiddleCenter;
    row.childControlWidth = false;
    row.childControlHeight = false;
    row.childForceExpandHeight = false;
    toggler.listContent = &content.transform();
}

} // namespace Verdalune::Templates
