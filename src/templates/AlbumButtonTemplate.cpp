#include "art/ArtNames.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "ui/AlbumButton.h"

namespace Verdalune::Templates {

// The top bar's right corner (measured in whatever holds it, which fills the screen).
void BuildAlbumButton(Engine::GameObject& root) {
    auto& album = root.AddComponent<UI::AlbumButton>();
    constexpr float size = Theme::RoundButtonSize;
    Kit::Root(root, Kit::Place::TopRight(Theme::ScreenMargin, (Theme::TopBarHeight - size) / 2, size, size));
    Kit::IconButton button = Kit::RoundButton(root, "openAlbumButton", Kit::Place::Centre(size, size),
                                              Kit::Sprite(root, Art::ForestUiAtlas, Art::AlbumIcon));
    album.openAlbumButton = &button.button;
}

} // namespace Verdalune::Templates
