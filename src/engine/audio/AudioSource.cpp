#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"

namespace Verdalune::Engine {

void AudioSource::SetVolume(float v) {
    volume_ = v < 0 ? 0 : (v > 1 ? 1 : v);
    if (channel_ >= 0) AudioDevice::Instance().SetVolume(channel_, volume_);
}

void AudioSource::Play() {
    // Silent while disabled, and while its object is inactive.
    if (!isActiveAndEnabled() || !clip_) return;
    Stop();
    channel_ = AudioDevice::Instance().Play(*clip_, loop, volume_);
    playingClip_ = channel_ >= 0 ? clip_ : nullptr;
}

void AudioSource::Stop() {
    if (channel_ >= 0 && playingClip_ && AudioDevice::Instance().IsPlaying(channel_, *playingClip_))
        AudioDevice::Instance().Stop(channel_);
    channel_ = -1;
    playingClip_ = nullptr;
}

bool AudioSource::isPlaying() const {
    return channel_ >= 0 && playingClip_ && AudioDevice::Instance().IsPlaying(channel_, *playingClip_);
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
    if (isPlaying()) AudioDevice::Instance().Pause(channel_, paused);
}

} // namespace Verdalune::Engine
