/*
 * Awake takes the switch and both volumes from the store, and Start then puts them on the sources.
 * Each later change is stored, kept in its member and applied again to the sources. Without a
 * store the defaults stand and a change lasts only as long as the object, and a source left unset
 * is skipped.
 */
#include "ui/SoundsManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/di/Container.h"
#include "engine/io/SettingsStore.h"

#include <algorithm>

namespace Verdalune::Core {

namespace {

// A stored or passed 130 becomes 100, and -10 becomes 0.
int Percent(int value) { return std::clamp(value, 0, 100); }

void Play(Engine::AudioSource* source) {
    if (source) source->Play();
}

} // namespace

void SoundsManager::Inject(Engine::Injector& in) {
    in(_Settings);
}

void SoundsManager::Awake() {
    // Anything but 1 (a damaged or hand-edited value) reads as off.
    audioEnabled = !_Settings || _Settings->GetInt(AudioEnabledKey, 1) == 1;
    if (_Settings) {
        effectsVolume = Percent(_Settings->GetInt(EffectsVolumeKey, 100));
        musicVolume = Percent(_Settings->GetInt(MusicVolumeKey, 100));
    }
}

void SoundsManager::Start() {
    ApplyVolumes();
    ApplySettings();
}

void SoundsManager::ChangeEffectsVolume(int percent) {
    effectsVolume = Percent(percent);
    if (_Settings) _Settings->SetInt(EffectsVolumeKey, effectsVolume);
    ApplyVolumes();
}

void SoundsManager::ChangeMusicVolume(int percent) {
    musicVolume = Percent(percent);
    if (_Settings) _Settings->SetInt(MusicVolumeKey, musicVolume);
    ApplyVolumes();
}

void SoundsManager::ApplyVolumes() {
    // Slot i of templateVolumes belongs to entry i here, so both loops rely on this one order.
    const std::array<Engine::AudioSource*, 7> sources = {smallClick,     bigClick,   cancelSounds, newStorySound,
                                                          nextStorySound, resetSound, mainAudio};
    if (!volumesKnown) {
        // The template's loudness is read once, before the first SetVolume below. Read again later
        // it would already be scaled, and 50 % applied twice would leave a quarter.
        volumesKnown = true;
        for (std::size_t i = 0; i < sources.size(); ++i) templateVolumes[i] = sources[i] ? sources[i]->volume() : 1;
    }
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (!sources[i]) continue;
        const int percent = sources[i] == mainAudio ? musicVolume : effectsVolume;
        // Scaled from the template's loudness, not the current one: 0.8 at 50 % gives 0.4, and
        // back at 100 % it is 0.8 again.
        sources[i]->SetVolume(templateVolumes[i] * static_cast<float>(percent) / 100.0f);
    }
}

void SoundsManager::PlaySmallClick() {
    Play(smallClick);
}
void SoundsManager::PlayBigClick() {
    Play(bigClick);
}
void SoundsManager::PlayCancelSound() {
    Play(cancelSounds);
}
void SoundsManager::PlayResetSound() {
    Play(resetSound);
}
void SoundsManager::PlayNextStorySound() {
    Play(nextStorySound);
}
void SoundsManager::PlayNewStorySound() {
    Play(newStorySound);
}

void SoundsManager::ChangeAudioSettings(bool on) {
    if (_Settings) _Settings->SetInt(AudioEnabledKey, on ? 1 : 0);
    audioEnabled = on;
    ApplySettings();
}

void SoundsManager::ApplySettings() {
    for (Engine::AudioSource* source :
         {smallClick, bigClick, cancelSounds, newStorySound, nextStorySound, resetSound, mainAudio})
        if (source) source->SetEnabled(audioEnabled);
}

} // namespace Verdalune::Core
