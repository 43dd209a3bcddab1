/*
 * Turns each press of the button set by the template into a request for the album window, followed
 * by a click sound. The sound is optional, but the pop-up controller must be injected before a
 * press arrives.
 */
#include "ui/AlbumButton.h"

#include "engine/ui/Button.h"
#include "ui/PopUpController.h"
#include "ui/SoundsManager.h"

namespace Verdalune::UI {

void AlbumButton::Inject(Engine::Injector& in) {
    in(_SoundsManager);
}

void AlbumButton::WhenInjected(PopUpController& popUpController) {
    _PopupController = &popUpController;
}

void AlbumButton::Awake() {
    if (openAlbumButton) opening = openAlbumButton->onClick.Subscribe(this, &AlbumButton::OpenButtonAction);
}

void AlbumButton::OpenButtonAction() {
    _PopupController->ShowWindow(PopUpWindows::AlbumView);
    if (_SoundsManager) _SoundsManager->PlayBigClick();
}

} // namespace Verdalune::UI
