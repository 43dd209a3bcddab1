/*
 * Opens the settings window on a click and plays the big click sound; the controller comes through
 * WhenInjected, the sounds manager through Inject, and a missing one does not hold up the other.
 */
#include "ui/SettingsButton.h"

#include "engine/ui/Button.h"
#include "ui/PopUpController.h"
#include "ui/SoundsManager.h"

namespace Verdalune::UI {

void SettingsButton::Inject(Engine::Injector& in) {
    in(_SoundsManager);
}

void SettingsButton::WhenInjected(PopUpController& popUpController) {
    _PopupController = &popUpController;
}

void SettingsButton::Awake() {
    if (settingsButton) clicks = settingsButton->onClick.Subscribe(this, &SettingsButton::OpenButtonAction);
}

void SettingsButton::OpenButtonAction() {
    if (_PopupController) _PopupController->ShowWindow(PopUpWindows::Settings);
    if (_SoundsManager) _SoundsManager->PlayBigClick();
}

} // namespace Verdalune::UI
