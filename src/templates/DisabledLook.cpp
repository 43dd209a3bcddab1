/*
 * Repaints a button's face and caption when its interactable state changes, comparing it with
 * shown_ each late update.
 */
#include "templates/DisabledLook.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "templates/Kit.h"

namespace Verdalune::Templates {

void DisabledLook::LateUpdate() {
    if (!button || !face) return;
    const int now = button->IsInteractable() ? 1 : 0;
    if (now == shown_) return;
    shown_ = now;
    Theme::PanelLook look = now ? enabledLook : Theme::DisabledButtonLook;
    // The disabled look borrows the enabled radius, so the outline stays the same.
    look.radius = enabledLook.radius;
    Kit::Paint(*face, look);
    if (caption) caption->SetColor(now ? enabledCaption : Theme::DisabledCaption);
}

} // namespace Verdalune::Templates
