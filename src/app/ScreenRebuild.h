#pragma once
// A new text size builds the game's screen again: every template gives the words
// their room at the size as it is built. The game saves as the old screen goes
// and the new one starts from that save, as a return does; it then takes over
// what the player was looking at: the panel shown, the buy count, the settings
// window (open again, scrolled as far).

#include "model/ForestResources.h"

#include <optional>

namespace Verdalune::Engine {
class Container;
class Scene;
} // namespace Verdalune::Engine

namespace Verdalune::App {

struct ScreenHandover {
    std::optional<Model::Panels> panel;
    int buyCount = 0;
    bool settingsOpen = false;
    float settingsScroll = 0;
};

// What the screen of `game` shows now.
ScreenHandover TakeHandover(Engine::Container& game);
// Puts it back on the screen of a game just built, once its parts have started
// (in the first frame).
void GiveHandover(Engine::Scene& scene, Engine::Container& game, const ScreenHandover& handover);

} // namespace Verdalune::App
