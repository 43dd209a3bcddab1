#pragma once
// What the composed game lends the application and its tools, set by the
// composition root each time "GameScene" is built (ConnectGameHooks):
// - closeTopPopUp: what Escape (and a phone's back button) does in the window;
//   true when it closed a pop-up window.
// - state: the fields only the screens know, for the automation protocol's
//   `state` (`panel`, `buyCount`, `popups`, `hints`).
// Both are read only while that scene is loaded.

#include "app/automation/StateFields.h"

#include <functional>

namespace Verdalune::Engine {
class Container;
}

namespace Verdalune::App {

struct GameHooks {
    std::function<bool()> closeTopPopUp;
    Automation::StateFields state;
};

// The hooks of the game the container composed. Each screen that has a field
// to report (or the pop-up controller, for Escape) adds one line here, reading
// its single instance through the container only once it is built (a field is
// read at any time; asking it must not build a screen the game has not built).
void ConnectGameHooks(Engine::Container& game, GameHooks& hooks);

} // namespace Verdalune::App
