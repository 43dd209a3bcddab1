#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "ui/settings/SettingsView.h"

#include <algorithm>

namespace Verdalune::Templates {

namespace {

constexpr float CardWidth = 900, CardHeight = 1500;
constexpr float ButtonWidth = 360;
constexpr float ButtonShift = ButtonWidth / 2 + Theme::Gap;
// The rows' words across: the card less its padding and the rows' insets.
constexpr float RowWidth = CardWidth - 2 * Theme::Padding - 2 * Theme::Gap;

// Rows stacked from the top of the scrolling content, each as tall as its words at
// the player's text size (`s`, 1 at 100 %).
struct Rows {
    Engine::GameObject& content;
    float s = 1;
    float y = 0;
    float row() const { return 96 * s; }
    float button() const { return 110 * s; }
    float stepper() const { return 96 * s; }
    Kit::Place Next(float height, float gapAfter = Theme::Gap) {
        const Kit::Place place = Kit::Place::Row(y, height, Theme::Gap, Theme::Gap);
        y += height + gapAfter;
        return place;
    }
    // A wrapped line of words, as tall as they need (at least `least`).
    Engine::Text& Words(std::string name, std::string text, const Theme::TextLook& look, float least) {
        Engine::Text& label = Kit::Label(content, std::move(name), Kit::Place::Row(y, least, Theme::Gap, Theme::Gap),
                                         std::move(text), look);
        const float height = std::max(least, label.PreferredHeight(RowWidth));
        const Kit::Place place = Next(height);
        Kit::Root(label.gameObject(), place);
        return label;
    }
};

void Heading(Rows& rows, std::string name, std::string text) {
    if (rows.y > 0) rows.y += Theme::Gap * 2;
    Kit::Label(rows.content, std::move(name), rows.Next(72 * rows.s), std::move(text), Theme::HeadingText);
}

void Note(Rows& rows, std::string name, std::string text) {
    rows.Words(std::move(name), std::move(text), Theme::SmallText, 60 * rows.s);
}

// "Effects  [-] ====---- 60 % [+]": the label on the left, the stepper on the right, its
// bar taking what the words leave.
UI::Settings::SettingsView::Volume VolumeRow(Rows& rows, std::string name, std::string label) {
    constexpr float stepper = 96, barLeast = 120;
    const float height = rows.row(), valueWidth = 130 * rows.s;
    Engine::GameObject& row = Kit::Box(rows.content, std::move(name), rows.Next(height));
    Engine::Text& words = Kit::Label(row, "Label", Kit::Place::Left(0, 240, height), std::move(label), Theme::BodyText);
    words.SetWrap(false);
    const float labelWidth = std::min(words.PreferredWidth() + Theme::Gap,
                                      RowWidth - 2 * stepper - valueWidth - barLeast - 4 * Theme::Gap);
    Kit::Root(words.gameObject(), Kit::Place::Left(0, labelWidth, height));
    UI::Settings::SettingsView::Volume volume;
    volume.up = &Kit::LeafButton(row, "up", Kit::Place::Right(0, stepper, stepper), "+").button;
    volume.value = &Kit::Label(row, "value", Kit::Place::Right(stepper + Theme::Gap, valueWidth, height), "100 %",
                               {Theme::TextBody, Theme::Moss, true, Theme::TextAlign::Center});
    volume.value->SetWrap(false);
    const float barRight = stepper + valueWidth + Theme::Gap * 2;
    const float downLeft = labelWidth + Theme::Gap;
    const float barWidth = RowWidth - barRight - downLeft - stepper - Theme::Gap;
    volume.bar = &Kit::Bar(row, "bar", Kit::Place::Right(barRight, barWidth, Theme::BarHeight));
    const Kit::LabeledButton down = Kit::LeafButton(row, "down", Kit::Place::Left(downLeft, stepper, stepper), "");
    // A drawn minus: the caption font may have no minus sign, and a hyphen is too short.
    Kit::Panel(down.face.gameObject(), "Minus", Kit::Place::Centre(34, 8), {Theme::White, Theme::White, 4});
    volume.down = &down.button;
    return volume;
}

// "Numbers   [ Words ]": a button that moves to the next choice, its caption the current one.
Kit::LabeledButton ChoiceRow(Rows& rows, std::string name, std::string label, std::string buttonName) {
    constexpr float choiceWidth = 330;
    Engine::GameObject& row = Kit::Box(rows.content, std::move(name), rows.Next(rows.row()));
    Engine::Text& words = Kit::Label(row, "Label", Kit::Place::Fill(0, 0, choiceWidth + Theme::Gap, 0),
                                     std::move(label), Theme::BodyText);
    words.SetWrap(false);
    return Kit::LeafButton(row, std::move(buttonName), Kit::Place::Right(0, choiceWidth, rows.stepper()), "");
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
    Rows rows{scroll.content.gameObject(), Kit::TextScale(root)};

    Heading(rows, "SoundTitle", "Sound");
    view.musicToggle = &Kit::Switch(rows.content, "musicToggle", rows.Next(rows.row()), "Sound and music");
    Note(rows, "Note", "Every click, chime and the forest's song");
    view.effectsVolume = VolumeRow(rows, "effectsVolume", "Sounds");
    view.musicVolume = VolumeRow(rows, "musicVolume", "Music");

    Heading(rows, "DisplayTitle", "Display");
    const Kit::LabeledButton notation = ChoiceRow(rows, "notation", "Numbers", "notationButton");
    view.notationButton = &notation.button;
    view.notationText = &notation.caption;
    view.notationSample = &rows.Words("notationSample", "12,345,678 reads 12.34million", Theme::SmallText, 60 * rows.s);
    const Kit::LabeledButton textSize = ChoiceRow(rows, "textSize", "Text size", "textSizeButton");
    view.textSizeButton = &textSize.button;
    view.textSizeText = &textSize.caption;
    view.confirmToggle =
        &Kit::Switch(rows.content, "confirmToggle", rows.Next(rows.row()), "Ask before a large spend");
    Note(rows, "ConfirmNote", "Before a Max or 1/2 Max purchase and before Travel on");
    const float statisticsTop = rows.y;
    rows.Next(rows.button());
    view.statisticsButton =
        &Kit::LeafButton(rows.content, "statisticsButton",
                         Kit::Place::Top(statisticsTop, ButtonWidth, rows.button()), "Statistics")
             .button;

    Heading(rows, "SaveTitle", "Save");
    const float pairTop = rows.y;
    rows.Next(rows.button(), Theme::Gap * 2);
    view.exportButton = &Kit::LeafButton(rows.content, "exportButton",
                                         Kit::Place::Top(pairTop, ButtonWidth, rows.button(), -ButtonShift), "Export")
                             .button;
    view.importButton = &Kit::LeafButton(rows.content, "importButton",
                                         Kit::Place::Top(pairTop, ButtonWidth, rows.button(), ButtonShift), "Import")
                             .button;
    const float secondTop = rows.y;
    rows.Next(rows.button());
    view.copyButton =
        &Kit::LeafButton(rows.content, "copyButton",
                         Kit::Place::Top(secondTop, ButtonWidth, rows.button(), -ButtonShift), "Copy as text")
             .button;
    view.pasteButton =
        &Kit::LeafButton(rows.content, "pasteButton",
                         Kit::Place::Top(secondTop, ButtonWidth, rows.button(), ButtonShift), "Paste text")
             .button;
    view.saveNote = &Kit::Label(rows.content, "saveNote", rows.Next(200 * rows.s, 0),
                                "Export keeps a copy beside the game's files; Copy puts the save on the clipboard "
                                "as text, for the game on another machine to paste.",
                                Theme::SmallText);
    scroll.content.SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, rows.y);
}

} // namespace Verdalune::Templates
