/*
 * Connects the settings controls to the objects that own the settings, so the window keeps no copy
 * of a setting itself. Awake subscribes the handlers, OnEnable fills the window, and Close drops
 * the subscriptions. A volume, notation or text size button changes its owner and then calls
 * ShowSettings, which reads the stored value back and redraws. The save travels two ways: export
 * and copy both start from ExportSave's bytes, while import and paste both end in Import. Results
 * and failures of the save actions are reported through Note.
 */
#include "ui/settings/SettingsView.h"

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/io/DataDirectory.h"
#include "engine/io/Files.h"
#include "engine/ui/Button.h"
#include "engine/ui/Clipboard.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "model/Extensions.h"
#include "utils/MoneyFormat.h"
#include "utils/NumberText.h"
#include "persistence/PersistData.h"
#include "persistence/SaveTransfer.h"
#include "ui/PopUpController.h"
#include "ui/Preferences.h"
#include "ui/SoundsManager.h"

#include <algorithm>

namespace Verdalune::UI::Settings {

using Core::SaveTransfer;

// These pointers start null and the handlers test them before use, so a control whose owner is
// absent does nothing or reports it.
void SettingsView::Inject(Engine::Injector& in) {
    in(_SoundsManager);
    in(_PersistData);
    in(_Preferences);
    in(_PopUpController);
    in(_Clipboard);
    in(_Clock);
    in(_DataDirectory);
}

namespace {

// The percent runs from 0 to 100 and the bar from 0 to 1, so 70 gives 0.7 and "70 %". At 0 the
// down button is disabled and at 100 the up button, which is how the view keeps a step from
// leaving the range.
void ShowVolume(const SettingsView::Volume& volume, int percent) {
    if (volume.bar) volume.bar->SetValueWithoutNotify(static_cast<float>(percent) / 100.0f);
    if (volume.value) volume.value->SetText(std::to_string(percent) + " %");
    if (volume.down) volume.down->SetInteractable(percent > 0);
    if (volume.up) volume.up->SetInteractable(percent < 100);
}

} // namespace

void SettingsView::OnEnable() { ShowSettings(); }

// Redraws from the owners' current values, so it has to run after a change and not before it.
// Every widget is optional.
void SettingsView::ShowSettings() {
    if (_SoundsManager) {
        // Set without notifying: a notification here would call MusicToggleClicked, and merely
        // showing the setting would write it again.
        if (musicToggle) musicToggle->SetIsOnWithoutNotify(_SoundsManager->AudioEnabled());
        ShowVolume(effectsVolume, _SoundsManager->EffectsVolume());
        ShowVolume(musicVolume, _SoundsManager->MusicVolume());
    }
    const Utils::NumberNotation notation = Preferences::NotationOf(_Preferences);
    if (notationText) notationText->SetText(Utils::Extensions::Description(notation));
    if (notationSample)
        notationSample->SetText(Utils::FixedText(NotationSampleAmount, 0, true) + " reads " +
                                Utils::MoneyFormat::Text(NotationSampleAmount, notation));
    // Without preferences the first entry of TextSizes is shown.
    if (textSizeText)
        textSizeText->SetText(std::to_string(_Preferences ? _Preferences->TextSize() : Preferences::TextSizes[0]) +
                              " %");
    if (confirmToggle) confirmToggle->SetIsOnWithoutNotify(_Preferences && _Preferences->ConfirmSpends());
}

// Each subscription is kept in a member so that Close can end it; a handler subscribed without
// keeping the result could not be dropped there.
void SettingsView::Awake() {
    if (musicToggle) toggled = musicToggle->onValueChanged.Subscribe(this, &SettingsView::MusicToggleClicked);
    if (exitButton) quits = exitButton->onClick.Subscribe(this, &SettingsView::QuitClicked);
    if (exportButton) exports = exportButton->onClick.Subscribe(this, &SettingsView::ExportClicked);
    if (importButton) imports = importButton->onClick.Subscribe(this, &SettingsView::ImportClicked);
    if (copyButton) copies = copyButton->onClick.Subscribe(this, &SettingsView::CopyClicked);
    if (pasteButton) pastes = pasteButton->onClick.Subscribe(this, &SettingsView::PasteClicked);
    // Subscribes an optional button and keeps the subscription in controls. The actions capture
    // this, so they must not outlive the view.
    const auto onClick = [this](Engine::Button* button, auto action) {
        if (button) controls.push_back(button->onClick.Subscribe(std::move(action)));
    };
    onClick(effectsVolume.down, [this] { ChangeEffectsVolume(-1); });
    onClick(effectsVolume.up, [this] { ChangeEffectsVolume(1); });
    onClick(musicVolume.down, [this] { ChangeMusicVolume(-1); });
    onClick(musicVolume.up, [this] { ChangeMusicVolume(1); });
    onClick(notationButton, [this] { NextNotation(); });
    onClick(textSizeButton, [this] { NextTextSize(); });
    onClick(statisticsButton, [this] { StatisticsClicked(); });
    if (confirmToggle)
        controls.push_back(confirmToggle->onValueChanged.Subscribe(this, &SettingsView::ConfirmToggleClicked));
}

// steps is a signed number of volume steps: with a step of 10, -1 takes 70 to 60. ShowSettings
// then reads the volume back, so the window shows what the manager actually holds.
void SettingsView::ChangeEffectsVolume(int steps) {
    if (!_SoundsManager) return;
    _SoundsManager->ChangeEffectsVolume(_SoundsManager->EffectsVolume() + steps * Core::SoundsManager::VolumeStep);
    ShowSettings();
    // The new loudness, heard.
    _SoundsManager->PlaySmallClick();
}

void SettingsView::ChangeMusicVolume(int steps) {
    if (!_SoundsManager) return;
    _SoundsManager->ChangeMusicVolume(_SoundsManager->MusicVolume() + steps * Core::SoundsManager::VolumeStep);
    ShowSettings();
    _SoundsManager->PlaySmallClick();
}

// Steps through the notations in a circle: the last value, count - 1, becomes count % count = 0.
// This needs the enumeration's values to run from 0 without gaps.
void SettingsView::NextNotation() {
    if (!_Preferences) return;
    const int next = (static_cast<int>(_Preferences->Notation()) + 1) % Utils::NumberNotationCount;
    _Preferences->SetNotation(static_cast<Utils::NumberNotation>(next));
    ShowSettings();
    if (_SoundsManager) _SoundsManager->PlaySmallClick();
}

// Moves to the following entry of TextSizes and wraps to the first after the last. A stored size
// that is not in the list also goes to the first, so the button always leads back to a listed
// size.
void SettingsView::NextTextSize() {
    if (!_Preferences) return;
    const auto& sizes = Preferences::TextSizes;
    const auto at = std::find(sizes.begin(), sizes.end(), _Preferences->TextSize());
    // The test for end() must come first, because at + 1 may not be formed from the end iterator.
    // Dereferencing the result needs a list with at least one size.
    const auto next = at == sizes.end() || at + 1 == sizes.end() ? sizes.begin() : at + 1;
    _Preferences->SetTextSize(*next);
    ShowSettings();
    if (_SoundsManager) _SoundsManager->PlaySmallClick();
}

// No redraw is needed, since the toggle that sent the value already shows it.
void SettingsView::ConfirmToggleClicked(bool value) {
    if (_Preferences) _Preferences->SetConfirmSpends(value);
}

void SettingsView::StatisticsClicked() {
    if (_SoundsManager) _SoundsManager->PlayBigClick();
    if (_PopUpController) _PopUpController->ShowWindow(PopUpWindows::Statistics);
}

void SettingsView::MusicToggleClicked(bool value) {
    if (_SoundsManager) _SoundsManager->ChangeAudioSettings(value);
}

void SettingsView::QuitClicked() {
    PlayCanelSound();
    Close();
}

void SettingsView::PlayCanelSound() {
    if (_SoundsManager) _SoundsManager->PlayCancelSound();
}

// Unsubscribes before the base class closes the window. When the exit button leads here, its own
// subscription is reset while its click is still being handled, so the event must allow a listener
// to leave during a call.
void SettingsView::Close() {
    toggled.Reset();
    quits.Reset();
    exports.Reset();
    imports.Reset();
    copies.Reset();
    pastes.Reset();
    controls.clear();
    BasePopUp::Close();
}

// The log gets the text even when the window has no note line. Handlers write "return Note(...)"
// to report and stop in one statement, which is valid because both return void.
void SettingsView::Note(const std::string& text) {
    Engine::Log::Info(text);
    if (saveNote) saveNote->SetText(text);
}

// An empty path means there is no data directory; ImportClicked tests for that before it looks for
// the file.
std::filesystem::path SettingsView::ImportPath() const {
    return _DataDirectory ? _DataDirectory->Path() / ImportFile : std::filesystem::path();
}

void SettingsView::ExportClicked() {
    if (!_PersistData || !_DataDirectory || _DataDirectory->Empty()) return Note("There is no data directory to export to");
    std::string error;
    // Empty bytes are the sign of failure, and error then supplies the reason for the note.
    const std::vector<std::uint8_t> bytes = _PersistData->ExportSave(error);
    if (bytes.empty()) return Note("Cannot export the save: " + error);
    std::string stamp = (_Clock ? _Clock->Now() : Engine::Clock::RealNow()).ToString();
    // A colon is not allowed in Windows file names, and spaces are awkward in paths: a time of
    // 12:34:56 becomes 12-34-56. Two exports with the same stamp get the same file name.
    for (char& c : stamp)
        if (c == ' ' || c == ':') c = '-';
    const std::filesystem::path file =
        _DataDirectory->Path() / ExportFolder / ("forestdefault-" + stamp + ".dat");
    // The folder has to be there before the file is written into it, and the first export may find
    // it absent.
    if (const Engine::IoStatus made = Engine::Files::CreateDirectories(file.parent_path()); !made)
        return Note("Cannot export the save: " + made.error());
    if (const Engine::IoStatus written = Engine::Files::WriteAtomic(file, bytes); !written)
        return Note("Cannot export the save: " + written.error());
    Note("Saved a copy as " + file.string());
}

void SettingsView::ImportClicked() {
    const std::filesystem::path file = ImportPath();
    if (file.empty() || !Engine::Files::Exists(file))
        return Note("To import a save, put it at " + file.string() + " and press Import again");
    // Reading is checked before anything reaches the persistence object, so an unreadable file
    // leaves the running game as it was.
    SaveTransfer::Bytes read = SaveTransfer::ReadImport(file);
    if (!read) return Note("Cannot import: " + read.error + "; nothing was changed");
    Import(std::move(read.bytes), file.filename().string());
}

// Uses the same bytes as an export, turned into text by ToText because the clipboard carries text;
// PasteClicked reverses it with FromText.
void SettingsView::CopyClicked() {
    if (!_PersistData || !_Clipboard) return;
    std::string error;
    const std::vector<std::uint8_t> bytes = _PersistData->ExportSave(error);
    if (bytes.empty()) return Note("Cannot copy the save: " + error);
    if (!_Clipboard->SetText(SaveTransfer::ToText(bytes))) return Note("Cannot put the save on the clipboard");
    Note("The save is on the clipboard as text: paste it into the game on another machine");
}

void SettingsView::PasteClicked() {
    if (!_Clipboard) return;
    const std::optional<std::string> text = _Clipboard->Text();
    // No text at all and text that is not a save are told apart, so each gets its own note.
    if (!text) return Note("The clipboard holds no text; copy a save first");
    SaveTransfer::Bytes pasted = SaveTransfer::FromText(*text);
    if (!pasted) return Note("The clipboard holds no save: " + pasted.error + "; nothing was changed");
    Import(std::move(pasted.bytes), "the clipboard");
}

// The common end of both import routes. It takes the bytes by value so they can be moved on to
// ImportSave, whose result holds a message only on failure; from serves only to word the note.
void SettingsView::Import(std::vector<std::uint8_t> bytes, const std::string& from) {
    if (!_PersistData) return;
    // On success the game restarts from the save at the end of this frame, and this window goes with it.
    if (auto error = _PersistData->ImportSave(std::move(bytes))) return Note("Cannot import from " + from + ": " + *error);
    Note("Importing the save from " + from + "; the game restarts from it");
}

} // namespace Verdalune::UI::Settings
