#include "art/ArtNames.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "ui/SettingsButton.h"

namespace Verdalune::Templates {

// A round wood button with the cog in the top bar's left corner. Placed for a
// parent that covers the screen (the main panel keeps its local placement).
void BuildSettingsButton(Engine::GameObject& root) {
    auto& settings = root.AddComponent<UI::SettingsButton>();
    constexpr float size = Theme::RoundButtonSize;
    Kit::Root(root, Kit::Place::TopLeft(Theme::ScreenMargin,
                                        Theme::TopBar.top + (Theme::TopBar.height - size) / 2, size, size));
    Kit::IconButton button = Kit::RoundButton(root, "settingsButton", Kit::Place::Centre(size, size),
                                              Kit::Sprite(root, Art::ForestUiAtlas, Art::SettingsIcon));
    settings.settingsButton = &button.button;
}

} // namespace Verdalune::Templates
