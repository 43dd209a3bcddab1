#include "app/LoadingController.h"

#include "app/analytics/AnalyticsService.h"
#include "economy/GameHandler.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"

namespace Verdalune::Controllers {

void LoadingController::Start() {
    // A request that throws is logged and forgotten: the game loads all the same.
    if (analyticsService)
        Analytics::StartDependencyCheck(*analyticsService, Core::GameHandler::AnalyticsInitialized);
    else
        Engine::Log::Warning("No analytics service: the game runs without analytics");
    sceneLoader.LoadScene(GameScene);
}

} // namespace Verdalune::Controllers
