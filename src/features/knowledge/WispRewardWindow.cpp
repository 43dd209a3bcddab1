/*
 * Routes a tap on the confirm button to Close, which drops its subscription before BasePopUp
 * closes the window.
 */
#include "features/knowledge/WispRewardWindow.h"

#include "engine/ui/Button.h"

namespace Verdalune::UI {

void WispRewardWindow::Awake() {
    if (_Confirm) confirms = _Confirm->onClick.Subscribe(this, &WispRewardWindow::ConfirmAction);
}

void WispRewardWindow::ConfirmAction() { Close(); }

void WispRewardWindow::Close() {
    confirms.Reset();
    BasePopUp::Close();
}

} // namespace Verdalune::UI
