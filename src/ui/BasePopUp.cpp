/*
 * Shows a pop-up by activating its object and closes it by asking for that object's destruction.
 */
#include "ui/BasePopUp.h"

#include "engine/core/GameObject.h"

namespace Verdalune::UI {

void BasePopUp::Show() {
    gameObject().SetActive(true);
}

void BasePopUp::Close() {
    Destroy(gameObject());
}

bool BasePopUp::IsClosing() const {
    return gameObject().IsDestroyPending();
}

} // namespace Verdalune::UI
