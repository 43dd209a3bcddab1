#pragma once
// The game's sounds, synthesised: soft clicks, small chimes, a page turn, a
// migration swell and a quiet music bed that loops without a seam.

#include "engine/assets/AudioClip.h"

#include <string_view>

namespace Verdalune::Art {

inline constexpr int SoundRate = 44100;

// One of the clip names of ArtNames.h; an unknown name gives an empty clip.
Engine::AudioClip MakeSound(std::string_view name);

} // namespace Verdalune::Art
