#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "ui/MainPanelController.h"

namespace Verdalune::Templates {

// Over the whole screen: the panels and bars it takes under itself place themselves by the screen's regions.
void BuildMainPanelController(Engine::GameObject& root) {
    root.AddComponent<UI::MainPanelController>();
    Kit::Root(root, Kit::Place::Fill());
}

} // namespace Verdalune::Templates
