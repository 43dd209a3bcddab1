/*
 * Plays one sound at a time for its component. Play stops the previous sound, gets a channel from
 * the scene's device and remembers it together with the clip; isPlaying checks that pair with the
 * device, and Stop and the pause hook act only if it still matches. The enable, start, disable and
 * destroy hooks go through Play and Stop.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Scene.h"

namespace Verdalune::Engine {

AudioDevice* AudioSource::Device() const { return scene().services().audio; }

const AudioClip* AudioSource::clip() const {
    if (maker_) {
        clip_ = maker_();
        // Dropped after one run, even if it returned null, so a failed maker is not asked again.
        maker_ = nullptr;
    }
    return clip_;
}

void AudioSource::SetClip(const AudioClip* clip) {
    maker_ = nullptr;
    clip_ = clip;
}

void AudioSource::SetClip(std::function<const AudioClip*()> maker) {
    clip_ = nullptr;
    maker_ = std::move(maker);
}

void AudioSource::SetVolume(float v) {
    volume_ = v < 0 ? 0 : (v > 1 ? 1 : v);
    if (AudioDevice* device = Device(); device && channel_ >= 0) device->SetVolume(channel_, volume_);
}

void AudioSource::Play() {
    // Silent while disabled, and while its object is inactive.
    if (!isActiveAndEnabled()) return;
    Stop();
    // Without a sound output nothing is heard, so the clip need not be made.
    AudioDevice* device = Device();
    if (!device || !device->Open()) return;
    const AudioClip* playing = clip();
    if (!playing) return;
    channel_ = device->Play(*playing, loop, volume_);
    playingClip_ = channel_ >= 0 ? playing : nullptr;
    if (channel_ >= 0) ++started_;
}

void AudioSource::Stop() {
    // A channel that has passed to another sound is left alone. A true isPlaying() also guarantees
    // that Device() is not null.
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
    // OnEnable may already have started the sound; the check keeps it from being restarted.
    if (playOnEnable && !isPlaying()) Play();
}

void AudioSource::OnEnable() {
    if (playOnEnable) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::OnApplicationPause(bool paused) {
    // SDL_mixer counts a paused channel as playing, so the resume call gets through this check
    // too.
    if (isPlaying()) Device()->Pause(channel_, paused);
}

} // namespace Verdalune::Engine
