/*
 * Plays the game's sounds and puts one on/off switch on all of them. Awake reads the stored switch
 * and Start applies it, so the sources follow the setting from the beginning. The play methods do
 * not test the switch; the disabled source is what keeps quiet.
 */
#include "ui/SoundsManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/di/Container.h"
#include "engine/io/SettingsStore.h"

namespace Verdalune::Core {

namespace {

// Lets a sound the template left out be asked for without effect.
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
}

void SoundsManager::Start() {
    ApplySettings();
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
    // Stored as exactly 1 or 0, because Awake accepts only 1 as on.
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
