/*
 * Sets up the game's sound sources on one root and stores a pointer to each in the sounds
 * component. The music source differs from the short effects: it is configured here and handed
 * over still disabled, so enabling it is left to later code.
 */
#include "art/ArtNames.h"
#include "engine/audio/AudioSource.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "ui/SoundsManager.h"

namespace Verdalune::Templates {

void BuildSoundsManager(Engine::GameObject& root) {
    auto& sounds = root.AddComponent<Core::SoundsManager>();
    sounds.smallClick = &Kit::Sound(root, "smallClick", Art::SmallClickClip, 0.7f);
    sounds.bigClick = &Kit::Sound(root, "bigClick", Art::BigClickClip, 0.8f);
    sounds.cancelSounds = &Kit::Sound(root, "cancelSounds", Art::CancelClip, 0.7f);
    sounds.newStorySound = &Kit::Sound(root, "newStorySound", Art::NewStoryClip, 0.9f);
    sounds.nextStorySound = &Kit::Sound(root, "nextStorySound", Art::NextStoryClip, 0.8f);
    sounds.resetSound = &Kit::Sound(root, "resetSound", Art::ResetClip, 0.9f);
    Engine::AudioSource& music = Kit::Sound(root, "mainAudio", Art::MusicClip, 0.35f);
    music.loop = true;
    // Ties the start of the music to enabling the source, which is why the source must not stay
    // enabled here.
    music.playOnEnable = true;
    // Off until the manager has read the switch, so a muted game never starts its music.
    music.SetEnabled(false);
    sounds.mainAudio = &music;
}

} // namespace Verdalune::Templates
