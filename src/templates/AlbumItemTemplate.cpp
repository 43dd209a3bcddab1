/*
 * Builds one album photograph: a white panel that is both the frame and the button, the story
 * picture inset within it, and four dark corner mounts over the picture. The AlbumItem on the root
 * is handed pointers to the button and the image.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "features/album/AlbumItem.h"
#include "templates/AlbumLook.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"

namespace Verdalune::Templates {

namespace {

using AlbumLook::PhotoHeight;
using AlbumLook::PhotoWidth;

// Taken off each side, it leaves 372 - 2 * 12 = 348 by 240 - 2 * 12 = 216 for the picture.
constexpr float PhotoBorder = 12;
constexpr Theme::PanelLook PhotoLook{
    Theme::Hex(0xFFFDF7), Theme::Hex(0xF3ECDA), 8, true, Theme::WoodLight, 2};

} // namespace

// A photograph in its white border; the grid of the book gives it its size.
void BuildAlbumItem(Engine::GameObject& root) {
    auto& item = root.AddComponent<UI::Story::AlbumItem>();
    Kit::Root(root, Kit::Place::Sized(PhotoWidth, PhotoHeight));
    Engine::Image& frame = Kit::Panel(root, "_ItemButton", Kit::Place::Fill(), PhotoLook);
    item._ItemButton = &frame.gameObject().AddComponent<Engine::Button>();
    item._ItemButton->SetTargetGraphic(&frame);
    // Starts with no sprite; the item reaches the image through this pointer.
    item._StoryImage =
        &Kit::Icon(frame.gameObject(), "_StoryImage",
                   Kit::Place::Fill(PhotoBorder, PhotoBorder, PhotoBorder, PhotoBorder), nullptr);
    // Photo corners holding the picture on the page.
    constexpr float corner = 30;
    const Theme::PanelLook mount{Theme::Hex(0x5B3A22, 0.85f), Theme::Hex(0x3E2716, 0.85f), 4};
    // Made after the picture so that they lie over its corners, and closed to raycasts so that a
    // press there still reaches the frame's button.
    Kit::Panel(frame.gameObject(), "Corner", Kit::Place::TopLeft(2, 2, corner, corner), mount)
        .SetRaycastTarget(false);
    Kit::Panel(frame.gameObject(), "Corner", Kit::Place::TopRight(2, 2, corner, corner), mount)
        .SetRaycastTarget(false);
    Kit::Panel(frame.gameObject(), "Corner", Kit::Place::BottomLeft(2, 2, corner, corner), mount)
        .SetRaycastTarget(false);
    Kit::Panel(frame.gameObject(), "Corner", Kit::Place::BottomRight(2, 2, corner, corner), mount)
        .SetRaycastTarget(false);
}

} // namespace Verdalune::Templates
