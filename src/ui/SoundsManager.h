#pragma once
// The game's seven sounds and its one audio switch: all sound on or off, kept
// in the settings store and read once when the manager is made. A switched-off
// source stays silent when asked to play, and the music stops; switched back
// on, the music plays again. The sources and their clips come from the template.
// Beside the switch, two volumes (0 to 100 %, full unless the player says
// otherwise), one for the six sounds and one for the music, kept the same way:
// each scales the loudness its source has in the template.

#include "engine/core/Component.h"

#include <array>
#include <string>
#include <string_view>

namespace Verdalune::Engine {
class AudioSource;
class SettingsStore;
} // namespace Verdalune::Engine

namespace Verdalune::Core {

class SoundsManager : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.Core.SoundsManager";

    // The settings-store key of the switch: 1 on, 0 off, nothing stored on.
    std::string AudioEnabledKey = "AudioEnabled";
    // The settings-store keys of the volumes, in percent.
    static constexpr std::string_view EffectsVolumeKey = "EffectsVolume";
    static constexpr std::string_view MusicVolumeKey = "MusicVolume";
    static constexpr int VolumeStep = 10;

    // Set by the template.
    Engine::AudioSource* smallClick = nullptr; // light click: rows, list items, confirmations
    Engine::AudioSource* bigClick =
        nullptr; // heavy click: location, filter, buy-count, album, settings buttons
    Engine::AudioSource* cancelSounds = nullptr;   // a window closing
    Engine::AudioSource* newStorySound = nullptr;  // a new story is available
    Engine::AudioSource* nextStorySound = nullptr; // the next story page
    Engine::AudioSource* resetSound = nullptr;     // a migration confirmed
    Engine::AudioSource* mainAudio = nullptr;      // the music: never played from here, only switched

    bool AudioEnabled() const { return audioEnabled; }
    int EffectsVolume() const { return effectsVolume; }
    int MusicVolume() const { return musicVolume; }

    void Inject(Engine::Injector& in) override;
    // Reads the switch.
    void Awake() override;
    // Puts the switch and the volumes on every source.
    void Start() override;

    void PlaySmallClick();
    void PlayBigClick();
    void PlayCancelSound();
    void PlayResetSound();
    void PlayNextStorySound();
    void PlayNewStorySound();

    // Stores the switch and puts it on every source.
    void ChangeAudioSettings(bool audioEnabled);
    // Stores a volume (kept within 0 to 100) and puts it on its sources.
    void ChangeEffectsVolume(int percent);
    void ChangeMusicVolume(int percent);

private:
    void ApplySettings();
    void ApplyVolumes();

    Engine::SettingsStore* _Settings = nullptr;
    bool audioEnabled = true;
    int effectsVolume = 100, musicVolume = 100;
    // Each source's loudness as the template set it, by source, in the order of ApplySettings.
    std::array<float, 7> templateVolumes{};
    bool volumesKnown = false;
};

} // namespace Verdalune::Core
