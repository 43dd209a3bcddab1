#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "ui/PopUpController.h"

namespace Verdalune::Templates {

// Over the whole screen: the windows placed under it stretch to it.
void BuildPopUpController(Engine::GameObject& root) {
    root.AddComponent<UI::PopUpController>();
    Kit::Root(root, Kit::Place::Fill());
}

} // namespace Verdalune::Templates
