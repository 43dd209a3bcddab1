/*
 * Sends rumbles to the first haptic device, which is opened on first use and then shared by all
 * calls. When none can be used, the request is logged instead.
 */
#include "engine/audio/Haptics.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <string>

namespace Verdalune::Engine {

namespace {

SDL_Haptic* Device() {
    static bool tried = false;
    static SDL_Haptic* haptic = nullptr;
    if (tried) return haptic;
    // Set before the attempt, so a failure is final for the run and later calls return null at
    // once.
    tried = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0 || SDL_NumHaptics() < 1) return nullptr;
    haptic = SDL_HapticOpen(0);
    // A device that opens but cannot rumble is closed and treated as no vibrator.
    if (haptic && SDL_HapticRumbleInit(haptic) != 0) {
        SDL_HapticClose(haptic);
        haptic = nullptr;
    }
    return haptic;
}

} // namespace

bool Haptics::Available() { return Device() != nullptr; }

void Haptics::Vibrate(int milliseconds) {
    if (SDL_Haptic* h = Device()) {
        // Negative values are raised to 0 before the cast, as -1 would turn into 4294967295 ms.
        SDL_HapticRumblePlay(h, 0.6f, static_cast<Uint32>(milliseconds < 0 ? 0 : milliseconds));
        return;
    }
    Log::Info("Haptic feedback skipped (no vibrator): " + std::to_string(milliseconds) + " ms");
}

void Haptics::PlaySuccess() {
    if (SDL_Haptic* h = Device()) {
        // One rumble covering both pulses: SDL has no patterns, and a gap needs a timer.
        SDL_HapticRumblePlay(h, 0.5f, 120);
        return;
    }
    Log::Info("Haptic feedback skipped (no vibrator): success pattern");
}

} // namespace Verdalune::Engine
