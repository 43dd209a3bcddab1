#include "ui/settings/SettingsView.h"

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/io/DataDirectory.h"
#include "engine/io/Files.h"
#include "engine/ui/Button.h"
#include "engine/ui/Clipboard.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "persistence/PersistData.h"
#include "persistence/SaveTransfer.h"
#include "ui/SoundsManager.h"

namespace Verdalune::UI::Settings {

using Core::SaveTransfer;

void SettingsView::Inject(Engine::Injector& in) {
    in(_SoundsManager);
    in(_PersistData);
    in(_Clipboard);
    in(_Clock);
    in(_DataDirectory);
}

void SettingsView::OnEnable() {
    if (musicToggle && _SoundsManager) musicToggle->SetIsOnWithoutNotify(_SoundsManager->AudioEnabled());
}

void SettingsView::Awake() {
    if (musicToggle) toggled = musicToggle->onValueChanged.Subscribe(this, &SettingsView::MusicToggleClicked);
    if (exitButton) quits = exitButton->onClick.Subscribe(this, &SettingsView::QuitClicked);
    if (exportButton) exports = exportButton->onClick.Subscribe(this, &SettingsView::ExportClicked);
    if (importButton) imports = importButton->onClick.Subscribe(this, &SettingsView::ImportClicked);
    if (copyButton) copies = copyButton->onClick.Subscribe(this, &SettingsView::CopyClicked);
    if (pasteButton) pastes = pasteButton->onClick.Subscribe(this, &SettingsView::PasteClicked);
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

void SettingsView::Close() {
    toggled.Reset();
    quits.Reset();
    exports.Reset();
    imports.Reset();
    copies.Reset();
    pastes.Reset();
    BasePopUp::Close();
}

void SettingsView::Note(const std::string& text) {
    Engine::Log::Info(text);
    if (saveNote) saveNote->SetText(text);
}

std::filesystem::path SettingsView::ImportPath() const {
    return _DataDirectory ? _DataDirectory->Path() / ImportFile : std::filesystem::path();
}

void SettingsView::ExportClicked() {
    if (!_PersistData || !_DataDirectory || _DataDirectory->Empty()) return Note("There is no data directory to export to");
    std::string error;
    const std::vector<std::uint8_t> bytes = _PersistData->ExportSave(error);
    if (bytes.empty()) return Note("Cannot export the save: " + error);
    std::string stamp = (_Clock ? _Clock->Now() : Engine::Clock::RealNow()).ToString();
    for (char& c : stamp)
        if (c == ' ' || c == ':') c = '-';
    const std::filesystem::path file =
        _DataDirectory->Path() / ExportFolder / ("forestdefault-" + stamp + ".dat");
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
    SaveTransfer::Bytes read = SaveTransfer::ReadImport(file);
    if (!read) return Note("Cannot import: " + read.error + "; nothing was changed");
    Import(std::move(read.bytes), file.filename().string());
}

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
    if (!text) return Note("The clipboard holds no text; copy a save first");
    SaveTransfer::Bytes pasted = SaveTransfer::FromText(*text);
    if (!pasted) return Note("The clipboard holds no save: " + pasted.error + "; nothing was changed");
    Import(std::move(pasted.bytes), "the clipboard");
}

void SettingsView::Import(std::vector<std::uint8_t> bytes, const std::string& from) {
    if (!_PersistData) return;
    // On success the game restarts from the save at the end of this frame, and this window goes with it.
    if (auto error = _PersistData->ImportSave(std::move(bytes))) return Note("Cannot import from " + from + ": " + *error);
    Note("Importing the save from " + from + "; the game restarts from it");
}

} // namespace Verdalune::UI::Settings
