#pragma once
// The round button in the top bar that opens the settings window.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/di/Container.h"

#include <string_view>

namespace Verdalune::Core {
class SoundsManager;
}
namespace Verdalune::Engine {
class Button;
}

namespace Verdalune::UI {

class PopUpController;

class SettingsButton : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.SettingsButton";

    // Set by the template.
    Engine::Button* settingsButton = nullptr;

    void Inject(Engine::Injector& in) override;
    void WhenInjected(PopUpController& popUpController);
    // Listens to its button.
    void Awake() override;

    // A new settings window, with the heavy click.
    void OpenButtonAction();

private:
    PopUpController* _PopupController = nullptr;
    Core::SoundsManager* _SoundsManager = nullptr;
    Engine::Subscription clicks;
};

} // namespace Verdalune::UI
