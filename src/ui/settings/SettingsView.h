#pragma once
// The settings window, in three groups that scroll when they are taller than the
// card. Sound: the switch for all sound and the music, and the volumes of the
// sounds and of the music. Display: how amounts are written, how large the texts
// are, and whether a large spend asks first; and the statistics. Save: the save
// carried to and from other machines, exported to a file or copied to the
// clipboard as text, imported from a file or pasted from the clipboard. The sound
// belongs to the sounds manager, the display to the preferences and the save to
// the persistence object; the window only shows them and asks.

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
namespace Verdalune::UI {
class PopUpController;
class Preferences;
} // namespace Verdalune::UI
namespace Verdalune::Engine {
class Button;
class Clipboard;
class ScrollRect;
class Clock;
class DataDirectory;
class Slider;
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
    // A volume: a step down, a step up, the bar and the percent.
    struct Volume {
        Engine::Button* down = nullptr;
        Engine::Button* up = nullptr;
        Engine::Slider* bar = nullptr;
        Engine::Text* value = nullptr;
    };
    Volume effectsVolume, musicVolume;
    Engine::Button* notationButton = nullptr; // the next notation
    Engine::Text* notationText = nullptr;     // the notation's name, on the button
    Engine::Text* notationSample = nullptr;   // a large amount written in it
    Engine::Button* textSizeButton = nullptr; // the next text size
    Engine::Text* textSizeText = nullptr;
    Engine::Toggle* confirmToggle = nullptr;
    Engine::Button* statisticsButton = nullptr;
    Engine::Button* exportButton = nullptr;
    Engine::Button* importButton = nullptr;
    Engine::Button* copyButton = nullptr;
    Engine::Button* pasteButton = nullptr;
    Engine::Text* saveNote = nullptr; // what the last of them did
    Engine::ScrollRect* groups = nullptr; // the scrolling groups

    void Inject(Engine::Injector& in) override;
    // Shows the current settings (without telling the listeners).
    void OnEnable() override;
    // Listens to the switch and the buttons.
    void Awake() override;

    void MusicToggleClicked(bool value);
    // A volume a step (10 %) down or up; the sounds' volume is heard at once.
    void ChangeEffectsVolume(int steps);
    void ChangeMusicVolume(int steps);
    void NextNotation();
    void NextTextSize();
    void ConfirmToggleClicked(bool value);
    void StatisticsClicked();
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

    // The amount the notation's line writes.
    static constexpr double NotationSampleAmount = 12345678;

private:
    void ShowSettings();
    void Note(const std::string& text);
    void Import(std::vector<std::uint8_t> bytes, const std::string& from);

    Core::SoundsManager* _SoundsManager = nullptr;
    Core::PersistData* _PersistData = nullptr;
    Preferences* _Preferences = nullptr;
    PopUpController* _PopUpController = nullptr;
    Engine::Clipboard* _Clipboard = nullptr;
    const Engine::Clock* _Clock = nullptr;
    const Engine::DataDirectory* _DataDirectory = nullptr;
    Engine::Subscription toggled;
    Engine::Subscription quits;
    Engine::Subscription exports, imports, copies, pastes;
    std::vector<Engine::Subscription> controls;
};

} // namespace Verdalune::UI::Settings
