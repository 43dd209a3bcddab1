#pragma once
// What a tapped bonus wisp leaves: a window with the wisp's greeting. Confirming
// closes it; it grants nothing.

#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "ui/BasePopUp.h"

#include <string_view>

namespace Verdalune::Engine {
class Button;
}

namespace Verdalune::UI {

class WispRewardWindow : public BasePopUp {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.WispRewardWindow";

    class Factory : public Engine::PlaceholderFactory<WispRewardWindow> {};

    // Set by the template.
    Engine::Button* _Confirm = nullptr;

    // Listens to the confirm button.
    void Awake() override;
    void ConfirmAction();
    // Stops listening at once: a second tap in the frame it closes does nothing.
    void Close() override;

private:
    Engine::Subscription confirms;
};

} // namespace Verdalune::UI
