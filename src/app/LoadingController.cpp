#include "app/LoadingController.h"

#include "engine/core/SceneLoader.h"

namespace Verdalune::Controllers {

void LoadingController::Start() { sceneLoader.LoadScene(GameScene); }

} // namespace Verdalune::Controllers
