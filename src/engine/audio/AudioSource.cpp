#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Scene.h"

namespace Verdalune::Engine {

AudioDevice* AudioSource::Device() const { return scene().services().audio; }

void AudioSource::SetVolume(float v) {
    volume_ = v < 0 ? 0 : (v > 1 ? 1 : v);
    if (AudioDevice* device = Device(); device && channel_ >= 0) device->SetVolume(channel_, volume_);
}

void AudioSource::Play() {
    // Silent while disabled, and while its object is inactive.
    if (!isActiveAndEnabled() || !clip_) return;
    Stop();
    AudioDevice* device = Device();
    if (!device) return;
    channel_ = device->Play(*clip_, loop, volume_);
    playingClip_ = channel_ >= 0 ? clip_ : nullptr;
    if (channel_ >= 0) ++started_;
}

void AudioSource::Stop() {
    if (isPlaying()) Device()->Stop(channel_);
    channel_ = -1;
    playingClip_ = nullptr;
}

bool AudioSource::isPlaying() const {
    if (channel_ < 0 || !playingClip_) return false;
    AudioDevice* device = Device();
    return device && device->IsPlaying(channel_, *playingClip_);
}

void AudioSource::Start() {
    if (playOnEnable && !isPlaying()) Play();
}

void AudioSource::OnEnable() {
    if (playOnEnable) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::OnApplicationPause(bool paused) {
    if (isPlaying()) Device()->Pause(channel_, paused);
}

} // namespace Verdalune::Engine
