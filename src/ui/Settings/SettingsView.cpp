/*
 * Connects the settings window's sound switch and close button to the sounds manager. OnEnable
 * copies the current setting into the switch, Start subscribes to both controls, and QuitClicked
 * plays the cancel sound before Close drops the subscriptions and lets BasePopUp finish.
 */
#include "ui/Settings/SettingsView.h"

#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "ui/SoundsManager.h"

namespace Verdalune::UI::Settings {

void SettingsView::Inject(Engine::Injector& in) {
    in(_SoundsManager);
}

void SettingsView::OnEnable() {
    if (musicToggle && _SoundsManager) musicToggle->SetIsOnWithoutNotify(_SoundsManager->AudioEnabled());
}

void SettingsView::Start() {
    if (musicToggle) toggled = musicToggle->onValueChanged.Subscribe(this, &SettingsView::MusicToggleClicked);
    if (exitButton) quits = exitButton->onClick.Subscribe(this, &SettingsView::QuitClicked);
}

void SettingsView::MusicToggleClicked(bool value) {
    // The manager keeps the setting; nothing is stored in the window.
    if (_SoundsManager) _SoundsManager->ChangeAudioSettings(value);
}

void SettingsView::QuitClicked() {
    PlayCanelSound();
    Close();
}

void SettingsView::PlayCanelSound() {
    if (_SoundsManager) _SoundsManager->PlayCancelSound();
}

void SettingsView::Close() {
    toggled.Reset();
    quits.Reset();
    BasePopUp::Close();
}

} // namespace Verdalune::UI::Settings
