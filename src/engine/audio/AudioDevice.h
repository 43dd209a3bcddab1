#pragma once
// The sound output over SDL2_mixer. Without a sound device the game runs
// silent: one log line, every play is a no-op, nothing fails. The application
// owns one (the mixer has one output per process) and lends it to its scenes.

#include "engine/assets/AudioClip.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct Mix_Chunk;

namespace Verdalune::Engine {

class AudioDevice {
public:
    AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the default device once; false (silent) when there is none.
    bool Open();
    bool Available() const { return open_; }

    // A channel number, or -1 when silent or the clip is empty.
    int Play(const AudioClip& clip, bool loop, float volume);
    void Stop(int channel);
    bool IsPlaying(int channel, const AudioClip& clip) const;
    void SetVolume(int channel, float volume);
    void Pause(int channel, bool paused);

    // Clips are converted once per address: call when clips were rebuilt.
    void ForgetClips();
    void Close();
    ~AudioDevice();

private:
    Mix_Chunk* ChunkFor(const AudioClip& clip);

    bool open_ = false;
    bool tried_ = false;
    int frequency_ = 0;
    std::uint16_t format_ = 0;
    int channels_ = 0;
    struct Converted {
        std::vector<std::uint8_t> bytes;
        Mix_Chunk* chunk = nullptr;
    };
    std::map<const AudioClip*, std::unique_ptr<Converted>> chunks_;
};

} // namespace Verdalune::Engine
