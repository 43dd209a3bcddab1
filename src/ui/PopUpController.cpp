/*
 * Turns a window type and an untyped argument into a shown window. WhenInjected registers a
 * handler for each entry of Windows(), AddWindow can add or replace handlers later, and ShowWindow
 * looks up the handler, which creates the window and passes it to Place. No list of open windows
 * is kept: they are read from the children of this object.
 */
#include "ui/PopUpController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "model/Extensions.h"

#include <tuple>

namespace Verdalune::UI {

// The windows it opens: one entry per window class, the type it answers and the
// injected factory field that builds it, as in
//     Entry(PopUpWindows::Settings, &PopUpController::_SettingsViewFactory),
constexpr auto PopUpController::Windows() {
    return std::tuple{
        Entry(PopUpWindows::IdleIncome, &PopUpController::_IdleIncomeDialogFactory),
        Entry(PopUpWindows::Settings, &PopUpController::_SettingsViewFactory),
        Entry(PopUpWindows::Confirm, &PopUpController::_ConfirmDialogFactory),
    };
}

void PopUpController::Inject([[maybe_unused]] Engine::Injector& in) {
    std::apply([&](auto... window) { (in(this->*window.factory), ...); }, Windows());
}

// Must run after Inject, because it dereferences the factory fields filled there.
void PopUpController::WhenInjected() {
    std::apply([&](auto... window) { (AddWindow(window.type, *(this->*window.factory)), ...); }, Windows());
}

BasePopUp* PopUpController::ShowWindow(PopUpWindows windowType, std::any arguments) {
    auto handler = _PopUpWindows.find(windowType);
    if (handler == _PopUpWindows.end()) {
        Engine::Log::Error("No pop-up window answers " + Utils::Extensions::Readable(windowType));
        return nullptr;
    }
    BasePopUp* window = handler->second(std::move(arguments));
    gameObject().SetAsLastSibling();
    return window;
}

BasePopUp* PopUpController::Place(BasePopUp& window, std::any arguments) {
    // The argument goes in before Show, so the window already has it when it appears.
    window.PassArguments(std::move(arguments));
    window.gameObject().SetParent(&gameObject(), false);
    window.Show();
    return &window;
}

std::vector<BasePopUp*> PopUpController::OpenWindows() const {
    std::vector<BasePopUp*> open;
    // Children run from bottom to top, so the last entry is the top window. A closing window may
    // still be a child; leaving it out lets a second CloseTopWindow reach the window beneath it.
    for (std::size_t i = 0; i < gameObject().childCount(); ++i)
        if (auto* window = gameObject().GetChild(i).GetComponent<BasePopUp>(); window && !window->IsClosing())
            open.push_back(window);
    return open;
}

bool PopUpController::CloseTopWindow() {
    const std::vector<BasePopUp*> open = OpenWindows();
    if (open.empty()) return false;
    open.back()->Close();
    return true;
}

} // namespace Verdalune::UI
