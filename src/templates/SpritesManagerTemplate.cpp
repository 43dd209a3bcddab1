#include "engine/core/GameObject.h"
#include "templates/GameTemplates.h"
#include "ui/SpritesManager.h"

namespace Verdalune::Templates {

// Nothing to show: the manager reads its atlases from the asset store.
void BuildSpritesManager(Engine::GameObject& root) {
    root.AddComponent<Core::SpritesManager>();
}

} // namespace Verdalune::Templates
