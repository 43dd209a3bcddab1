#include "engine/ui/Toggle.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "ui/Settings/SettingsView.h"

namespace Verdalune::Templates {

// The pop-up card with its title, the sound switch and a line saying what it
// covers, and the round close button.
void BuildSettingsView(Engine::GameObject& root) {
    auto& view = root.AddComponent<UI::Settings::SettingsView>();
    Kit::PopUpShell shell = Kit::PopUp(root, "Settings", {860, 470}, {.closeName = "exitButton"});
    view.exitButton = shell.closeButton;
    Engine::GameObject& content = *shell.content;
    view.musicToggle = &Kit::Switch(content, "musicToggle", Kit::Place::Row(56, 96, Theme::Gap, Theme::Gap),
                                    "Sound and music");
    Kit::Label(content, "Note", Kit::Place::Row(168, 60, Theme::Gap, Theme::Gap),
               "Every click, chime and the forest's song", Theme::SmallText);
}

} // namespace Verdalune::Templates
