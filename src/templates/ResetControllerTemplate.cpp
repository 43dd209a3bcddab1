#include "features/reset/ResetController.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"

namespace Verdalune::Templates {

// Over the whole screen, empty until a migration opens its view under it.
void BuildResetController(Engine::GameObject& root) {
    root.AddComponent<Controllers::ResetController>();
    Kit::Root(root, Kit::Place::Fill());
}

} // namespace Verdalune::Templates
