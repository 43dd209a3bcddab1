#pragma once
// The game's seven sounds and its one audio switch: all sound on or off, kept
// in the settings store and read once when the manager is made. A switched-off
// source stays silent when asked to play, and the music stops; switched back
// on, the music plays again. The sources and their clips come from the template.

#include "engine/core/Component.h"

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

    void Inject(Engine::Injector& in) override;
    // Reads the switch.
    void Awake() override;
    // Puts the switch on every source.
    void Start() override;

    void PlaySmallClick();
    void PlayBigClick();
    void PlayCancelSound();
    void PlayResetSound();
    void PlayNextStorySound();
    void PlayNewStorySound();

    // Stores the switch and puts it on every source.
    void ChangeAudioSettings(bool audioEnabled);

private:
    void ApplySettings();

    Engine::SettingsStore* _Settings = nullptr;
    bool audioEnabled = true;
};

} // namespace Verdalune::Core
