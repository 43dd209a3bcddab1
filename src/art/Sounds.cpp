#include "art/Sounds.h"

#include "art/ArtNames.h"
#include "art/PaintSurface.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Verdalune::Art {

namespace {

constexpr double kTau = 6.283185307179586;

using Buffer = std::vector<float>;

std::size_t Samples(double seconds) { return static_cast<std::size_t>(seconds * SoundRate); }

double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A sine by rotation (cheap per sample), added into `out` from `start` with an
// envelope; `wrap` makes the tail continue at the buffer's start (loops).
template <class Env>
void AddTone(Buffer& out, std::size_t start, std::size_t length, double hz, double gain, Env&& env, bool wrap = false,
             double phase = 0.0, int rate = SoundRate) {
    if (out.empty()) return;
    const double w = kTau * hz / rate;
    const double cw = std::cos(w), sw = std::sin(w);
    double c = std::cos(phase), s = std::sin(phase);
    // The envelope is evaluated every 32 samples and interpolated between.
    constexpr std::size_t kBlock = 32;
    for (std::size_t block = 0; block < length; block += kBlock) {
        const double e0 = gain * env(static_cast<double>(block) / rate);
        const double e1 = gain * env(static_cast<double>(block + kBlock) / rate);
        const std::size_t n = std::min(kBlock, length - block);
        std::size_t idx = start + block;
        if (idx >= out.size()) {
            if (!wrap) break;
            idx %= out.size();
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (idx >= out.size()) {
                if (!wrap) return;
                idx = 0;
            }
            out[idx++] += static_cast<float>(s * (e0 + (e1 - e0) * (static_cast<double>(i) / kBlock)));
            const double nc = c * cw - s * sw;
            s = s * cw + c * sw;
            c = nc;
        }
        const double norm = 1.0 / std::sqrt(c * c + s * s);
        c *= norm;
        s *= norm;
    }
}

auto Decay(double attack, double tau) {
    return [attack, tau](double t) { return t < attack ? t / attack : std::exp(-(t - attack) / tau); };
}

// A soft bell: a fundamental and a few quieter, faster-fading partials.
void AddBell(Buffer& out, double at, double hz, double gain, double tau, bool wrap = false, int rate = SoundRate) {
    const auto start = static_cast<std::size_t>(at * rate), len = static_cast<std::size_t>(tau * 6 * rate);
    AddTone(out, start, len, hz, gain, Decay(0.004, tau), wrap, 0.0, rate);
    AddTone(out, start, len / 2, hz * 2.0, gain * 0.28, Decay(0.003, tau * 0.5), wrap, 0.0, rate);
    AddTone(out, start, len / 3, hz * 3.01, gain * 0.1, Decay(0.002, tau * 0.3), wrap, 0.0, rate);
}

// White noise through a one-pole low pass, shaped by an envelope.
template <class Env> void AddNoise(Buffer& out, std::size_t start, std::size_t length, double cutoffHz, double gain, Env&& env, std::uint64_t seed) {
    Rng rng(seed);
    const double a = 1.0 - std::exp(-kTau * cutoffHz / SoundRate);
    double lp = 0, lp2 = 0;
    for (std::size_t i = 0; i < length && start + i < out.size(); ++i) {
        const double n = rng.Unit() * 2.0 - 1.0;
        lp += a * (n - lp);
        lp2 += a * (lp - lp2);
        out[start + i] += static_cast<float>(lp2 * gain * env(static_cast<double>(i) / SoundRate));
    }
}

Engine::AudioClip Finish(std::string_view name, Buffer buf, double peak) {
    // Short fades at both ends so no clip starts or stops with a step.
    const std::size_t fade = std::min<std::size_t>(Samples(0.002), buf.size() / 4);
    for (std::size_t i = 0; i < fade; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(fade);
        buf[i] *= f;
        buf[buf.size() - 1 - i] *= f;
    }
    return [&] {
        float mx = 0;
        for (float v : buf) mx = std::max(mx, std::fabs(v));
        const double scale = mx > 0 ? peak / mx : 0;
        Engine::AudioClip clip;
        clip.name = std::string(name);
        clip.sampleRate = SoundRate;
        clip.channels = 1;
        clip.samples.resize(buf.size());
        for (std::size_t i = 0; i < buf.size(); ++i)
            clip.samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(buf[i] * scale, -1.0, 1.0) * 32767.0));
        return clip;
    }();
}

Engine::AudioClip SmallClick() {
    Buffer b(Samples(0.045));
    AddTone(b, 0, b.size(), 1850, 0.6, Decay(0.0008, 0.006));
    AddTone(b, 0, b.size(), 2900, 0.2, Decay(0.0005, 0.003));
    AddNoise(b, 0, Samples(0.01), 4000, 0.5, Decay(0.0003, 0.002), 11);
    return Finish(SmallClickClip, std::move(b), 0.32);
}

Engine::AudioClip BigClick() {
    // A wooden knock: a low body whose pitch falls a little, and a soft tick.
    Buffer b(Samples(0.12));
    for (int k = 0; k < 3; ++k) {
        const double hz = 420.0 - k * 40.0;
        AddTone(b, Samples(0.004 * k), b.size(), hz, 0.5 / (k + 1), Decay(0.001, 0.022));
    }
    AddTone(b, 0, b.size(), 980, 0.25, Decay(0.0008, 0.01));
    AddNoise(b, 0, Samples(0.015), 2500, 0.6, Decay(0.0004, 0.004), 12);
    return Finish(BigClickClip, std::move(b), 0.42);
}

Engine::AudioClip Cancel() {
    // Two soft falling notes.
    Buffer b(Samples(0.32));
    AddBell(b, 0.0, NoteHz(76), 0.5, 0.06);
    AddBell(b, 0.085, NoteHz(69), 0.55, 0.08);
    return Finish(CancelClip, std::move(b), 0.3);
}

Engine::AudioClip NewStory() {
    // A rising chime: C, E, G, C, with a faint shimmer.
    Buffer b(Samples(1.5));
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) AddBell(b, 0.11 * i, NoteHz(notes[i]), 0.45, 0.28);
    AddNoise(b, 0, b.size(), 7000, 0.05, [](double t) { return std::exp(-t / 0.4) * std::min(1.0, t / 0.05); }, 13);
    return Finish(NewStoryClip, std::move(b), 0.36);
}

Engine::AudioClip NextStory() {
    // A page turning: a swish of noise that rises and falls, then a gentle tone.
    Buffer b(Samples(0.5));
    AddNoise(b, 0, Samples(0.28), 1800, 1.0, [](double t) { return std::sin(std::min(1.0, t / 0.28) * 3.14159); }, 14);
    AddNoise(b, 0, Samples(0.28), 5200, 0.35, [](double t) { return std::pow(std::sin(std::min(1.0, t / 0.28) * 3.14159), 3); }, 15);
    AddBell(b, 0.2, NoteHz(79), 0.35, 0.09);
    return Finish(NextStoryClip, std::move(b), 0.3);
}

Engine::AudioClip Reset() {
    // The migration: a swelling chord with slow vibrato under a rising wind, then sparkles.
    Buffer b(Samples(2.6));
    const int chord[] = {57, 64, 69, 72, 76};
    for (int i = 0; i < 5; ++i) {
        const double hz = NoteHz(chord[i]);
        for (double detune : {-0.15, 0.15})
            AddTone(b, 0, b.size(), hz + detune, 0.18, [](double t) {
                const double up = std::min(1.0, t / 0.9);
                return up * up * std::exp(-std::max(0.0, t - 1.2) / 0.5);
            });
    }
    AddNoise(b, 0, b.size(), 900, 1.2, [](double t) { return std::sin(std::min(1.0, t / 2.2) * 3.14159) * 0.6; }, 16);
    Rng rng(17);
    for (int i = 0; i < 9; ++i) AddBell(b, 1.0 + i * 0.12 + rng.Range(0, 0.05), NoteHz(84 + (i * 5) % 12), 0.22, 0.15);
    return Finish(ResetClip, std::move(b), 0.42);
}

Engine::AudioClip Music() {
    // 24 seconds: four chords, six seconds each, soft plucks over them and a breath
    // of wind. Everything is written circularly, so the end runs into the start.
    // Drawn at half rate (nothing in it lies above a few kilohertz), then doubled.
    constexpr double kLength = 24.0;
    constexpr int kRate = SoundRate / 2;
    const auto at = [](double seconds) { return static_cast<std::size_t>(seconds * kRate); };
    Buffer b(at(kLength));
    const int chords[4][4] = {{57, 64, 67, 72}, {53, 60, 64, 69}, {48, 55, 64, 67}, {55, 62, 67, 71}};
    for (int c = 0; c < 4; ++c) {
        for (int n = 0; n < 4; ++n) {
            const double hz = NoteHz(chords[c][n]);
            // A slow beat in the envelope gives the warmth of two detuned voices.
            const auto env = [n](double t) {
                const double attack = std::min(1.0, t / 1.8);
                const double release = t > 6.0 ? std::max(0.0, 1.0 - (t - 6.0) / 2.5) : 1.0;
                return attack * attack * release * release * (0.75 + 0.25 * std::cos(kTau * (0.2 + 0.05 * n) * t));
            };
            AddTone(b, at(c * 6.0), at(8.5), hz, 0.2, env, true, n * 0.7, kRate);
        }
        // The bass note, an octave down.
        AddTone(b, at(c * 6.0), at(8.5), NoteHz(chords[c][0] - 12), 0.12,
                [](double t) { return std::min(1.0, t / 1.0) * (t > 6.0 ? std::max(0.0, 1.0 - (t - 6.0) / 2.5) : 1.0); }, true,
                0.0, kRate);
    }
    // Plucks from the pentatonic scale, the same every time.
    const int scale[] = {69, 72, 74, 76, 79, 81};
    Rng rng(2024);
    for (double t = 0.75; t < kLength; t += 0.75 * (1 + rng.Int(0, 3))) {
        const int note = scale[rng.Int(0, 6)];
        AddBell(b, t, NoteHz(note), 0.09, 0.45, true, kRate);
    }
    // Wind: filtered noise made periodic by running the filter over the loop twice.
    {
        Rng noise(99);
        Buffer raw(b.size());
        for (float& v : raw) v = noise.Unit() * 2.0f - 1.0f;
        const double a = 1.0 - std::exp(-kTau * 400.0 / kRate);
        double lp = 0, lp2 = 0;
        for (int pass = 0; pass < 2; ++pass)
            for (std::size_t i = 0; i < raw.size(); ++i) {
                lp += a * (raw[i] - lp);
                lp2 += a * (lp - lp2);
                if (pass == 1) {
                    const double swell = 0.5 + 0.5 * std::sin(kTau * static_cast<double>(i) / static_cast<double>(raw.size()) * 3);
                    b[i] += static_cast<float>(lp2 * 0.5 * swell);
                }
            }
    }
    float mx = 0;
    for (float v : b) mx = std::max(mx, std::fabs(v));
    Engine::AudioClip clip;
    clip.name = std::string(MusicClip);
    clip.sampleRate = SoundRate;
    clip.channels = 1;
    clip.samples.resize(b.size() * 2);
    const double gain = mx > 0 ? 0.25 / mx * 32767.0 : 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        // The in-between sample interpolates towards the next one, the last towards the first.
        const float next = b[(i + 1) % b.size()];
        clip.samples[2 * i] = static_cast<std::int16_t>(std::lround(b[i] * gain));
        clip.samples[2 * i + 1] = static_cast<std::int16_t>(std::lround((b[i] + next) * 0.5 * gain));
    }
    return clip;
}

} // namespace

Engine::AudioClip MakeSound(std::string_view name) {
    if (name == SmallClickClip) return SmallClick();
    if (name == BigClickClip) return BigClick();
    if (name == CancelClip) return Cancel();
    if (name == NewStoryClip) return NewStory();
    if (name == NextStoryClip) return NextStory();
    if (name == ResetClip) return Reset();
    if (name == MusicClip) return Music();
    Engine::AudioClip empty;
    empty.name = std::string(name);
    return empty;
}

} // namespace Verdalune::Art
