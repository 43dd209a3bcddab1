#include "app/LoadingController.h"

#include "engine/core/SceneLoader.h"

namespace Verdalune::Controllers {

void LoadingController::Start() { scenes_.LoadScene(GameScene); }

} // namespace Verdalune::Controllers
