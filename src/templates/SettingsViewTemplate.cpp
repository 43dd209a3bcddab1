#include "engine/ui/Toggle.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "ui/settings/SettingsView.h"

namespace Verdalune::Templates {

namespace {
constexpr float ButtonWidth = 360, ButtonHeight = 110;
constexpr float ButtonShift = ButtonWidth / 2 + Theme::Gap;
} // namespace

// The pop-up card with its title, the sound switch and a line saying what it
// covers; below, the save: to a file and back, to the clipboard as text and
// back, and a line saying what the last of them did; the round close button.
void BuildSettingsView(Engine::GameObject& root) {
    auto& view = root.AddComponent<UI::Settings::SettingsView>();
    Kit::PopUpShell shell = Kit::PopUp(root, "Settings", {860, 980}, {.closeName = "exitButton"});
    view.exitButton = shell.closeButton;
    Engine::GameObject& content = *shell.content;
    view.musicToggle = &Kit::Switch(content, "musicToggle", Kit::Place::Row(56, 96, Theme::Gap, Theme::Gap),
                                    "Sound and music");
    Kit::Label(content, "Note", Kit::Place::Row(168, 60, Theme::Gap, Theme::Gap),
               "Every click, chime and the forest's song", Theme::SmallText);

    Kit::Label(content, "SaveTitle", Kit::Place::Row(272, 72, Theme::Gap, Theme::Gap), "Your forest's save");
    view.exportButton = &Kit::LeafButton(content, "exportButton",
                                         Kit::Place::Top(360, ButtonWidth, ButtonHeight, -ButtonShift), "Export")
                             .button;
    view.importButton = &Kit::LeafButton(content, "importButton",
                                         Kit::Place::Top(360, ButtonWidth, ButtonHeight, ButtonShift), "Import")
                             .button;
    view.copyButton = &Kit::LeafButton(content, "copyButton",
                                       Kit::Place::Top(360 + ButtonHeight + Theme::Gap * 2, ButtonWidth,
                                                       ButtonHeight, -ButtonShift),
                                       "Copy as text")
                           .button;
    view.pasteButton = &Kit::LeafButton(content, "pasteButton",
                                        Kit::Place::Top(360 + ButtonHeight + Theme::Gap * 2, ButtonWidth,
                                                        ButtonHeight, ButtonShift),
                                        "Paste text")
                            .button;
    view.saveNote = &Kit::Label(content, "saveNote", Kit::Place::Row(640, 200, Theme::Gap, Theme::Gap),
                                "Export keeps a copy beside the game's files; Copy puts the save on the clipboard "
                                "as text, for the game on another machine to paste.",
                                Theme::SmallText);
}

} // namespace Verdalune::Templates
