#pragma once
// The settings window: one switch, all sound on or off, and a close button. The
// switch belongs to the sounds manager; the window only shows and changes it.

#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "ui/BasePopUp.h"

#include <string_view>

namespace Verdalune::Core {
class SoundsManager;
}
namespace Verdalune::Engine {
class Button;
class Toggle;
} // namespace Verdalune::Engine

namespace Verdalune::UI::Settings {

class SettingsView : public BasePopUp {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.Settings.SettingsView";

    class Factory : public Engine::PlaceholderFactory<SettingsView> {};

    // Set by the template.
    Engine::Toggle* musicToggle = nullptr;
    Engine::Button* exitButton = nullptr;

    void Inject(Engine::Injector& in) override;
    // Shows the current setting (without telling the listener).
    void OnEnable() override;
    // Starts listening to the switch and the close button.
    void Start() override;

    void MusicToggleClicked(bool value);
    // The cancel sound, then the window goes.
    void QuitClicked();
    void PlayCanelSound();
    // Stops listening at once: a tap in the frame it closes changes nothing.
    void Close() override;

private:
    Core::SoundsManager* _SoundsManager = nullptr;
    Engine::Subscription toggled;
    Engine::Subscription quits;
};

} // namespace Verdalune::UI::Settings
