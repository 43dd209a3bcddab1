/*
 * Repaints a chip's face and words when its ring's alpha crosses 0.01; shown_ starts at -1, so the
 * first pass paints.
 */
#include "templates/ChipLook.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "templates/Kit.h"
#include "templates/Theme.h"

namespace Verdalune::Templates {

void ChipLook::LateUpdate() {
    if (!ring || !face) return;
    const int selected = ring->color().a > 0.01f ? 1 : 0;
    if (selected == shown_) return;
    shown_ = selected;
    Theme::PanelLook look = selected ? Theme::ChipSelectedLook : Theme::ChipLook;
    // Keeps the rounding the face was built with.
    look.radius = face->cornerRadius();
    Kit::Paint(*face, look);
    if (label) label->SetColor(selected ? Theme::Moss : Theme::Cream);
}

} // namespace Verdalune::Templates
