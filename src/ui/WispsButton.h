#pragma once
// A shortcut to the Wisps panel, for screens that point the player there.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <string_view>

namespace Verdalune::Engine {
class Button;
}

namespace Verdalune::UI {

class LocationsToggler;

class WispsButton : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.WispsButton";

    // Set by the template.
    Engine::Button* wispsButton = nullptr;
    // The location row (the container hands it over: no template can reach it).
    LocationsToggler* locationsToggler = nullptr;

    void Inject(Engine::Injector& in) override;
    // Listens to its button.
    void Awake() override;

private:
    Engine::Subscription clicks;
};

} // namespace Verdalune::UI
