/*
 * Plays clips through SDL2_mixer. Play opens the output on demand, ChunkFor converts a clip to the
 * opened format on first use and caches the result under the clip's address, and the channel
 * number that comes back is the handle for stopping, pausing and volume. Close clears both the
 * cache and the record of a failed attempt, so the device can be opened anew.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Verdalune::Engine {

AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open() {
    // A failure is remembered as well: later calls return false without another attempt, until
    // Close clears tried_.
    if (tried_) return open_;
    tried_ = true;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("No sound device, running silent: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Info(std::string("No sound device, running silent: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The device may settle on a rate or channel count other than the one requested, so ChunkFor
    // converts to the values read back here.
    Mix_QuerySpec(&frequency_, &format_, &channels_);
    Mix_AllocateChannels(32);
    open_ = true;
    return true;
}

void AudioDevice::Close() {
    tried_ = false; // the next Open looks for a device again
    if (!open_) return;
    Mix_HaltChannel(-1);
    // Chunks are freed while the mixer is still open and after the channels are halted, so nothing
    // is mixing from them.
    ForgetClips();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

void AudioDevice::ForgetClips() {
    if (open_) Mix_HaltChannel(-1);
    // The chunk only points at the samples in c->bytes. Freeing it leaves them alone, and clear()
    // releases them afterwards.
    for (auto& [clip, c] : chunks_)
        if (c->chunk) Mix_FreeChunk(c->chunk);
    chunks_.clear();
}

Mix_Chunk* AudioDevice::ChunkFor(const AudioClip& clip) {
    auto it = chunks_.find(&clip);
    if (it != chunks_.end()) return it->second->chunk;
    auto converted = std::make_unique<Converted>();
    if (clip.channels >= 1 && clip.channels <= 8 && clip.sampleRate > 0 && !clip.samples.empty()) {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels), clip.sampleRate, format_,
                              static_cast<Uint8>(channels_), frequency_) >= 0) {
            const int bytes = static_cast<int>(clip.samples.size() * sizeof(std::int16_t));
            // SDL converts in place, so the buffer must hold the largest intermediate size. For
            // example, 1000 mono samples at 22050 Hz are 2000 bytes and grow to about 8000 as
            // 16-bit stereo at 44100 Hz.
            converted->bytes.resize(static_cast<std::size_t>(bytes) * std::max(1, cvt.len_mult));
            std::memcpy(converted->bytes.data(), clip.samples.data(), static_cast<std::size_t>(bytes));
            cvt.buf = converted->bytes.data();
            cvt.len = bytes;
            if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
                converted->bytes.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : bytes));
                // The chunk keeps this pointer without copying, so bytes must not be resized from
                // here on and must live as long as the chunk.
                converted->chunk = Mix_QuickLoad_RAW(converted->bytes.data(),
                                                     static_cast<Uint32>(converted->bytes.size()));
            }
        }
        if (!converted->chunk) Log::Warning("Cannot play sound " + clip.name + ": " + SDL_GetError());
    }
    Mix_Chunk* chunk = converted->chunk;
    // A null chunk is cached too, so a clip that cannot be converted is neither retried nor warned
    // about on each play.
    chunks_[&clip] = std::move(converted);
    return chunk;
}

int AudioDevice::Play(const AudioClip& clip, bool loop, float volume) {
    if (!Open()) return -1;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return -1;
    // The first -1 takes any free channel; the call fails with -1 when all 32 are busy. A loop
    // count of -1 repeats without end, 0 plays once.
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel >= 0) SetVolume(channel, volume);
    return channel;
}

void AudioDevice::Stop(int channel) {
    if (open_ && channel >= 0) Mix_HaltChannel(channel);
}

bool AudioDevice::IsPlaying(int channel, const AudioClip& clip) const {
    if (!open_ || channel < 0) return false;
    auto it = chunks_.find(&clip);
    // Channel numbers are reused once a sound ends, so the chunk is compared as well: the channel
    // may be playing another clip by now.
    return it != chunks_.end() && Mix_Playing(channel) && Mix_GetChunk(channel) == it->second->chunk;
}

void AudioDevice::Pause(int channel, bool paused) {
    if (!open_ || channel < 0) return;
    if (paused) Mix_Pause(channel);
    else Mix_Resume(channel);
}

void AudioDevice::SetVolume(int channel, float volume) {
    if (open_ && channel >= 0)
        Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

} // namespace Verdalune::Engine
