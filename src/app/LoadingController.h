#pragma once
// The loading scene's one object: when it first becomes active it asks the
// analytics service to check its dependencies, without waiting for the answer,
// and loads "GameScene". The answer, whenever it comes, only sets the game's
// analytics flag (or logs why not).

#include "engine/core/Component.h"

#include <string_view>

namespace Verdalune::Engine {
class SceneLoader;
}
namespace Verdalune::Analytics {
class AnalyticsService;
}

namespace Verdalune::Controllers {

class LoadingController : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.Controllers.LoadingController";
    static constexpr std::string_view GameScene = "GameScene";

    // Without a service (nowhere to keep its events) the game runs without analytics.
    LoadingController(Engine::SceneLoader& scenes, Analytics::AnalyticsService* analytics)
        : sceneLoader(scenes), analyticsService(analytics) {}

    void Start() override;

private:
    Engine::SceneLoader& sceneLoader;
    Analytics::AnalyticsService* analyticsService;
};

} // namespace Verdalune::Controllers
