#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "ui/Hint/HintLayer.h"
#include "ui/MainPanelController.h"

namespace Verdalune::Templates {

// Over the whole screen: the panels and bars it takes under itself place themselves by the screen's regions.
// The hints of its rows and tabs are drawn over all of it.
void BuildMainPanelController(Engine::GameObject& root) {
    root.AddComponent<UI::MainPanelController>();
    root.AddComponent<UI::Hint::HintLayer>();
    Kit::Root(root, Kit::Place::Fill());
}

} // namespace Verdalune::Templates
