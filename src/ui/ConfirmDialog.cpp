/*
 * Shows a question built by the caller and runs the caller's action only on a confirming press.
 * The request travels as the window's untyped argument and is unpacked in Show, so it must be
 * passed before the window is shown.
 */
#include "ui/ConfirmDialog.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/PopUpController.h"
#include "ui/Preferences.h"
#include "ui/SoundsManager.h"

namespace Verdalune::UI {

// False also covers missing services and a window that did not open, so a caller that goes ahead
// on false is not left waiting for an answer.
bool ConfirmDialog::AskFirst(PopUpController* popUps, const Preferences* preferences, ConfirmRequest request) {
    if (!popUps || !preferences || !preferences->ConfirmSpends()) return false;
    return popUps->ShowWindow(PopUpWindows::Confirm, std::move(request)) != nullptr;
}

void ConfirmDialog::Inject(Engine::Injector& in) {
    in(_SoundsManager);
    in(_Preferences);
}

void ConfirmDialog::Awake() {
    if (confirmButton) confirms = confirmButton->onClick.Subscribe(this, &ConfirmDialog::ConfirmClicked);
    if (cancelButton) cancels = cancelButton->onClick.Subscribe(this, &ConfirmDialog::CancelClicked);
}

void ConfirmDialog::Show() {
    BasePopUp::Show();
    auto* request = std::any_cast<ConfirmRequest>(&popUpArguments);
    if (!request) {
        Engine::Log::Warning("Invalid arguments type. Required ConfirmRequest");
        Close();
        return;
    }
    // The function is kept, not just its text, so that a change of notation can write the question
    // again while the window is open.
    asked = std::move(request->question);
    WriteQuestion();
    if (_Preferences) notationChanges = _Preferences->OnNotationChanged.Subscribe(this, &ConfirmDialog::WriteQuestion);
    if (confirmCaption) confirmCaption->SetText(request->confirmCaption);
    confirmed = std::move(request->confirmed);
}

void ConfirmDialog::WriteQuestion() {
    if (question) question->SetText(asked ? asked() : std::string());
}

void ConfirmDialog::OnDestroy() { notationChanges.Reset(); }

void ConfirmDialog::Close() {
    // The object lives on until the frame ends; without its subscriptions, a second press in that
    // time cannot confirm or cancel again.
    confirms.Reset();
    cancels.Reset();
    notationChanges.Reset();
    BasePopUp::Close();
}

void ConfirmDialog::ConfirmClicked() {
    // The window goes first: what it runs may open another.
    std::function<void()> action = std::move(confirmed);
    Close();
    if (action) action();
}

void ConfirmDialog::CancelClicked() {
    if (_SoundsManager) _SoundsManager->PlayCancelSound();
    Close();
}

} // namespace Verdalune::UI
