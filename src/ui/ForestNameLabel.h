#pragma once
// Says on the main screen which forest the player is in: its name, from the
// current forest, kept up to date through loads and migrations.

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "model/ForestResources.h"

#include <optional>
#include <string_view>

namespace Verdalune::Core {
class PersistData;
}
namespace Verdalune::Engine {
class Text;
}

namespace Verdalune::UI {

class ForestNameLabel : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.ForestNameLabel";

    Engine::Text* label = nullptr; // set by the template

    void Inject(Engine::Injector& in) override;
    void Update(float dt) override;

private:
    Core::PersistData* _PersistData = nullptr;
    std::optional<Model::ForestType> shown;
};

} // namespace Verdalune::UI
