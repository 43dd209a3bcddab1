#pragma once
// Opens the pop-up windows (wisp reward, story album, offline income, settings,
// statistics, the question before a large spend):
// every request builds a new window from its factory, hands it the argument,
// places it under the controller (which fills the screen) and shows it; the
// controller then moves itself above its siblings so the windows cover the rest
// of the screen. Windows close themselves.
//
// A window class of the interface joins with its factory field below
// (`SettingsView::Factory* _SettingsViewFactory = nullptr;`) and one entry in
// Windows() in PopUpController.cpp naming the type it answers; the container fills
// the field from the factory's binding in DependencyBinder. The windows of the
// progression features (album, wisp reward) sit a layer above: the composition
// root hands their factories over through AddWindow once the game is built.

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "ui/BasePopUp.h"
#include "ui/ConfirmDialog.h"
#include "ui/IdleIncomeDialog.h"
#include "ui/PopUpWindows.h"
#include "ui/settings/SettingsView.h"

#include <any>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

namespace Verdalune::UI {

class PopUpController : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.PopUpController";

    // Builds a window, hands it the argument, places and shows it.
    using Handler = std::function<BasePopUp*(std::any arguments)>;

    void Inject(Engine::Injector& in) override;
    // Builds the handler table: one handler per window class.
    void WhenInjected();

    // A new window of that type, even when one is open already; then the
    // controller is drawn above its siblings. Null (and an error logged) when no
    // window class answers the type.
    BasePopUp* ShowWindow(PopUpWindows windowType, std::any arguments = {});

    // Makes `factory` build the windows of `windowType` (replacing what did before).
    template <class F> void AddWindow(PopUpWindows windowType, F& factory) {
        _PopUpWindows[windowType] = [this, &factory](std::any arguments) -> BasePopUp* {
            return Place(*factory.Create(), std::move(arguments));
        };
    }
    bool HasWindow(PopUpWindows windowType) const { return _PopUpWindows.contains(windowType); }

    // The open windows, bottom to top (those closing this frame left out).
    std::vector<BasePopUp*> OpenWindows() const;
    // Closes the top window (the Escape key); false when no window is open.
    bool CloseTopWindow();

private:
    template <class F> struct Window {
        PopUpWindows type;
        F* PopUpController::*factory;
    };
    template <class F> static constexpr Window<F> Entry(PopUpWindows type, F* PopUpController::*factory) {
        return {type, factory};
    }
    static constexpr auto Windows();

    BasePopUp* Place(BasePopUp& window, std::any arguments);

    std::map<PopUpWindows, Handler> _PopUpWindows;
    IdleIncomeDialog::Factory* _IdleIncomeDialogFactory = nullptr;
    Settings::SettingsView::Factory* _SettingsViewFactory = nullptr;
    ConfirmDialog::Factory* _ConfirmDialogFactory = nullptr;
};

} // namespace Verdalune::UI
