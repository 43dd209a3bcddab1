#pragma once
// The loading scene's one object: when it first becomes active it loads
// "GameScene". The analytics service's dependency check, started just before and
// not waited for, joins it with the analytics.

#include "engine/core/Component.h"

#include <string_view>

namespace Verdalune::Engine {
class SceneLoader;
}

namespace Verdalune::Controllers {

class LoadingController : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.Controllers.LoadingController";
    static constexpr std::string_view GameScene = "GameScene";

    explicit LoadingController(Engine::SceneLoader& scenes) : sceneLoader(scenes) {}

    void Start() override;

private:
    Engine::SceneLoader& sceneLoader;
};

} // namespace Verdalune::Controllers
