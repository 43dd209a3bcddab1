#pragma once
// The buy-count button above the generator list: each press moves to the next
// purchase quantity (x1, x10, x100, 1/2 Max, Max, then x1 again) and shows it.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <string>
#include <string_view>

namespace Verdalune::Engine {
class Button;
class Text;
} // namespace Verdalune::Engine

namespace Verdalune::Core {
class GameHandler;
class SoundsManager;
} // namespace Verdalune::Core

namespace Verdalune::UI {

class BuyCountButton : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.BuyCountButton";

    // Set by the template.
    Engine::Button* _MainButton = nullptr;
    Engine::Text* _Count = nullptr; // the quantity's label

    void Inject(Engine::Injector& in) override;
    void WhenInjected(Core::GameHandler& gamehandler);
    // Listens to its button.
    void Awake() override;

    void SwitchBuyCount();
    // The label shown.
    std::string Label() const;

private:
    Core::GameHandler* _Gamehandler = nullptr;
    Core::SoundsManager* _SoundsManager = nullptr;
    Engine::Subscription clicks;
};

} // namespace Verdalune::UI
