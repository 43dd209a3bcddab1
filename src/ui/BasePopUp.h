#pragma once
// Base of the pop-up windows. The pop-up controller builds a new window for
// every request, hands it the request's argument, places it and shows it; the
// window destroys itself when it closes. A window that needs to do more when it
// shows or closes overrides Show or Close and calls the base version.

#include "engine/core/Component.h"

#include <any>
#include <string_view>

namespace Verdalune::UI {

class BasePopUp : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.BasePopUp";

    // The argument given to PopUpController::ShowWindow (empty when none).
    std::any popUpArguments;

    void PassArguments(std::any arguments) { popUpArguments = std::move(arguments); }
    // Activates the window's object.
    virtual void Show();
    // Destroys the window's object (at the end of the frame).
    virtual void Close();
    // Whether Close has been called (the object lives until the frame ends).
    bool IsClosing() const;
};

} // namespace Verdalune::UI
