#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "ui/Settings/SettingsView.h"

namespace Verdalune::Templates {

namespace {

constexpr float CardWidth = 900, CardHeight = 1500;
constexpr float ButtonWidth = 360, ButtonHeight = 110;
constexpr float ButtonShift = ButtonWidth / 2 + Theme::Gap;
constexpr float RowHeight = 96, NoteHeight = 60, HeadingHeight = 72;
constexpr float StepperSize = 96, ValueWidth = 130, ChoiceWidth = 330;

// Rows stacked from the top of the scrolling content.
struct Rows {
    Engine::GameObject& content;
    float y = 0;
    Kit::Place Next(float height, float gapAfter = Theme::Gap) {
        const Kit::Place place = Kit::Place::Row(y, height, Theme::Gap, Theme::Gap);
        y += height + gapAfter;
        return place;
    }
};

void Heading(Rows& rows, std::string name, std::string text) {
    if (rows.y > 0) rows.y += Theme::Gap * 2;
    Kit::Label(rows.content, std::move(name), rows.Next(HeadingHeight), std::move(text), Theme::HeadingText);
}

void Note(Rows& rows, std::string name, std::string text, float height = NoteHeight) {
    Kit::Label(rows.content, std::move(name), rows.Next(height), std::move(text), Theme::SmallText);
}

// "Effects  [-] ====---- 60 % [+]": the label on the left, the stepper on the right.
UI::Settings::SettingsView::Volume VolumeRow(Rows& rows, std::string name, std::string label) {
    Engine::GameObject& row = Kit::Box(rows.content, std::move(name), rows.Next(RowHeight));
    Kit::Label(row, "Label", Kit::Place::Left(0, 240, RowHeight), std::move(label), Theme::BodyText);
    UI::Settings::SettingsView::Volume volume;
    volume.up = &Kit::LeafButton(row, "up", Kit::Place::Right(0, StepperSize, StepperSize), "+").button;
    volume.value = &Kit::Label(row, "value", Kit::Place::Right(StepperSize + Theme::Gap, ValueWidth, RowHeight),
                               "100 %", {Theme::TextBody, Theme::Moss, true, Theme::TextAlign::Center});
    const float barRight = StepperSize + ValueWidth + Theme::Gap * 2;
    constexpr float barWidth = 200;
    volume.bar = &Kit::Bar(row, "bar", Kit::Place::Right(barRight, barWidth, Theme::BarHeight));
    const Kit::LabeledButton down =
        Kit::LeafButton(row, "down", Kit::Place::Right(barRight + barWidth + Theme::Gap, StepperSize, StepperSize), "");
    // A drawn minus: the caption font may have no minus sign, and a hyphen is too short.
    Kit::Panel(down.face.gameObject(), "Minus", Kit::Place::Centre(34, 8), {Theme::White, Theme::White, 4});
    volume.down = &down.button;
    return volume;
}

// "Numbers   [ Words ]": a button that moves to the next choice, its caption the current one.
Kit::LabeledButton ChoiceRow(Rows& rows, std::string name, std::string label, std::string buttonName) {
    Engine::GameObject& row = Kit::Box(rows.content, std::move(name), rows.Next(RowHeight));
    Kit::Label(row, "Label", Kit::Place::Left(0, 380, RowHeight), std::move(label), Theme::BodyText);
    return Kit::LeafButton(row, std::move(buttonName), Kit::Place::Right(0, ChoiceWidth, StepperSize), "");
}

} // namespace

// The pop-up card with its title and a scrolling list of three groups. Sound:
// the switch for all sound, with a line saying what it covers, and the volumes.
// Display: the notation of amounts (with a large amount written in it), the text
// size, the question before a large spend, the statistics. Save: to a file and
// back, to the clipboard as text and back, and a line saying what the last of
// them did. The round close button in the corner.
void BuildSettingsView(Engine::GameObject& root) {
    auto& view = root.AddComponent<UI::Settings::SettingsView>();
    Kit::PopUpShell shell = Kit::PopUp(root, "Settings", {CardWidth, CardHeight}, {.closeName = "exitButton"});
    view.exitButton = shell.closeButton;
    const Kit::ScrollView scroll = Kit::Scroll(*shell.content, "Groups", Kit::Place::Fill());
    view.groups = &scroll.scroll;
    Rows rows{scroll.content.gameObject()};

    Heading(rows, "SoundTitle", "Sound");
    view.musicToggle = &Kit::Switch(rows.content, "musicToggle", rows.Next(RowHeight), "Sound and music");
    Note(rows, "Note", "Every click, chime and the forest's song");
    view.effectsVolume = VolumeRow(rows, "effectsVolume", "Sounds");
    view.musicVolume = VolumeRow(rows, "musicVolume", "Music");

    Heading(rows, "DisplayTitle", "Display");
    const Kit::LabeledButton notation = ChoiceRow(rows, "notation", "Numbers", "notationButton");
    view.notationButton = &notation.button;
    view.notationText = &notation.caption;
    view.notationSample = &Kit::Label(rows.content, "notationSample", rows.Next(NoteHeight), "", Theme::SmallText);
    const Kit::LabeledButton textSize = ChoiceRow(rows, "textSize", "Text size", "textSizeButton");
    view.textSizeButton = &textSize.button;
    view.textSizeText = &textSize.caption;
    view.confirmToggle = &Kit::Switch(rows.content, "confirmToggle", rows.Next(RowHeight), "Ask before a large spend");
    Note(rows, "ConfirmNote", "Before a Max or 1/2 Max purchase and before Travel on");
    const float statisticsTop = rows.y;
    rows.Next(ButtonHeight);
    view.statisticsButton = &Kit::LeafButton(rows.content, "statisticsButton",
                                             Kit::Place::Top(statisticsTop, ButtonWidth, ButtonHeight), "Statistics")
                                 .button;

    Heading(rows, "SaveTitle", "Save");
    const float pairTop = rows.y;
    rows.Next(ButtonHeight, Theme::Gap * 2);
    view.exportButton =
        &Kit::LeafButton(rows.content, "exportButton", Kit::Place::Top(pairTop, ButtonWidth, ButtonHeight, -ButtonShift),
                         "Export")
             .button;
    view.importButton =
        &Kit::LeafButton(rows.content, "importButton", Kit::Place::Top(pairTop, ButtonWidth, ButtonHeight, ButtonShift),
                         "Import")
             .button;
    const float secondTop = rows.y;
    rows.Next(ButtonHeight);
    view.copyButton = &Kit::LeafButton(rows.content, "copyButton",
                                       Kit::Place::Top(secondTop, ButtonWidth, ButtonHeight, -ButtonShift), "Copy as text")
                           .button;
    view.pasteButton = &Kit::LeafButton(rows.content, "pasteButton",
                                        Kit::Place::Top(secondTop, ButtonWidth, ButtonHeight, ButtonShift), "Paste text")
                            .button;
    view.saveNote = &Kit::Label(rows.content, "saveNote", rows.Next(200, 0),
                                "Export keeps a copy beside the game's files; Copy puts the save on the clipboard "
                                "as text, for the game on another machine to paste.",
                                Theme::SmallText);
    scroll.content.SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, rows.y);
}

} // namespace Verdalune::Templates
