#pragma once
// The round button in the top bar that opens the story album.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/di/Container.h"

#include <string_view>

namespace Verdalune::Engine {
class Button;
}

namespace Verdalune::Core {
class SoundsManager;
}

namespace Verdalune::UI {

class PopUpController;

class AlbumButton : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.AlbumButton";

    // Set by the template.
    Engine::Button* openAlbumButton = nullptr;

    void Inject(Engine::Injector& in) override;
    void WhenInjected(PopUpController& popUpController);
    // A press opens the album.
    void Awake() override;

private:
    void OpenButtonAction();

    PopUpController* _PopupController = nullptr;
    Core::SoundsManager* _SoundsManager = nullptr;
    Engine::Subscription opening;
};

} // namespace Verdalune::UI
