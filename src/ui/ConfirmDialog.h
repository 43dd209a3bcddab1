#pragma once
// The question asked before a large spend when the player wants one (a Max or
// 1/2 Max purchase, setting off on a migration): what it spends, a button that
// goes ahead and one that does not. Nothing is spent until the first is pressed;
// closing the window any other way (Escape, the backdrop) spends nothing.

#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "ui/BasePopUp.h"

#include <functional>
#include <string>
#include <string_view>

namespace Verdalune::Engine {
class Button;
class Text;
} // namespace Verdalune::Engine
namespace Verdalune::Core {
class SoundsManager;
}

namespace Verdalune::UI {

class PopUpController;
class Preferences;

// The argument of the Confirm window.
struct ConfirmRequest {
    // Rich text: written as the window opens, and again when the notation of amounts changes.
    std::function<std::string()> question;
    std::string confirmCaption; // the button that goes ahead
    std::function<void()> confirmed;
};

class ConfirmDialog : public BasePopUp {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.ConfirmDialog";

    class Factory : public Engine::PlaceholderFactory<ConfirmDialog> {};

    // Set by the template.
    Engine::Text* question = nullptr;
    Engine::Button* confirmButton = nullptr;
    Engine::Text* confirmCaption = nullptr;
    Engine::Button* cancelButton = nullptr;

    // Asks when the player wants to be asked: true when the window opened (the
    // spend waits for its answer), false when the caller goes ahead at once.
    static bool AskFirst(PopUpController* popUps, const Preferences* preferences, ConfirmRequest request);

    void Inject(Engine::Injector& in) override;
    // Listens to its buttons.
    void Awake() override;
    void OnDestroy() override;
    void Show() override;
    void Close() override;

    void ConfirmClicked();
    void CancelClicked();

private:
    void WriteQuestion();

    Core::SoundsManager* _SoundsManager = nullptr;
    Preferences* _Preferences = nullptr;
    std::function<std::string()> asked;
    std::function<void()> confirmed;
    Engine::Subscription confirms, cancels, notationChanges;
};

} // namespace Verdalune::UI
