#pragma once
// The settings window: one switch, all sound on or off, and a close button; and
// the save carried to and from other machines: exported to a file or copied to
// the clipboard as text, imported from a file or pasted from the clipboard. The
// switch belongs to the sounds manager and the save to the persistence object;
// the window only shows them and asks.

#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "ui/BasePopUp.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace Verdalune::Core {
class PersistData;
class SoundsManager;
} // namespace Verdalune::Core
namespace Verdalune::Engine {
class Button;
class Clipboard;
class Clock;
class DataDirectory;
class Text;
class Toggle;
} // namespace Verdalune::Engine

namespace Verdalune::UI::Settings {

class SettingsView : public BasePopUp {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.Settings.SettingsView";
    // Under the data directory: where exports go, and the file an import reads.
    static constexpr std::string_view ExportFolder = "exports";
    static constexpr std::string_view ImportFile = "import.dat";

    class Factory : public Engine::PlaceholderFactory<SettingsView> {};

    // Set by the template.
    Engine::Toggle* musicToggle = nullptr;
    Engine::Button* exitButton = nullptr;
    Engine::Button* exportButton = nullptr;
    Engine::Button* importButton = nullptr;
    Engine::Button* copyButton = nullptr;
    Engine::Button* pasteButton = nullptr;
    Engine::Text* saveNote = nullptr; // what the last of them did

    void Inject(Engine::Injector& in) override;
    // Shows the current setting (without telling the listener).
    void OnEnable() override;
    // Listens to the switch and the buttons.
    void Awake() override;

    void MusicToggleClicked(bool value);
    // The cancel sound, then the window goes.
    void QuitClicked();
    void PlayCanelSound();
    // Stops listening at once: a tap in the frame it closes changes nothing.
    void Close() override;

    // A copy of the save in the export folder, named by its date.
    void ExportClicked();
    // The save in the import file, in place of the game (which restarts from it).
    void ImportClicked();
    // The save as text on the clipboard.
    void CopyClicked();
    // The save the clipboard holds as text, in place of the game.
    void PasteClicked();

    std::filesystem::path ImportPath() const;

private:
    void Note(const std::string& text);
    void Import(std::vector<std::uint8_t> bytes, const std::string& from);

    Core::SoundsManager* _SoundsManager = nullptr;
    Core::PersistData* _PersistData = nullptr;
    Engine::Clipboard* _Clipboard = nullptr;
    const Engine::Clock* _Clock = nullptr;
    const Engine::DataDirectory* _DataDirectory = nullptr;
    Engine::Subscription toggled;
    Engine::Subscription quits;
    Engine::Subscription exports, imports, copies, pastes;
};

} // namespace Verdalune::UI::Settings
