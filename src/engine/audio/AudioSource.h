#pragma once
// A sound player on an object, playing through its scene's sound output (silent
// in a scene without one). A disabled source stays silent when asked to play and
// stops what it was playing; music (loop + playOnEnable) starts again when the
// source is enabled again.

#include "engine/assets/AudioClip.h"
#include "engine/core/Component.h"

#include <functional>

namespace Verdalune::Engine {

class AudioDevice;

class AudioSource : public Component {
public:
    // The clip; one set by a maker is made here, on first need.
    const AudioClip* clip() const;
    void SetClip(const AudioClip* clip);
    // Sounds are costly to make and most are not heard soon after start:
    // `maker` runs the first time the clip is played or asked for.
    void SetClip(std::function<const AudioClip*()> maker);

    bool loop = false;
    bool playOnEnable = false;
    float volume() const { return volume_; }
    void SetVolume(float v);

    void Play();
    void Stop();
    bool isPlaying() const;
    // How often a play reached the sound output: a short sound may be over before
    // anyone asks isPlaying() on a slow frame.
    int timesStarted() const { return started_; }

    // A source set up after it was added (a template) starts its music here.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // In the background the sound holds and goes on where it was on return.
    void OnApplicationPause(bool paused) override;

private:
    AudioDevice* Device() const;

    mutable const AudioClip* clip_ = nullptr;
    mutable std::function<const AudioClip*()> maker_;
    const AudioClip* playingClip_ = nullptr;
    float volume_ = 1;
    int channel_ = -1;
    int started_ = 0;
};

} // namespace Verdalune::Engine
