#pragma once
// What the composed game lends the application, set by the composition root
// each time "GameScene" is built (ConnectGameHooks):
// - closeTopPopUp: what Escape (and a phone's back button) does in the window;
//   true when it closed a pop-up window.
// It is read only while that scene is loaded. (The fields the screens add to the
// automation protocol's `state` are the protocol's: automation/ScreenFields.h.)

#include <functional>

namespace Verdalune::Engine {
class Container;
}

namespace Verdalune::App {

struct GameHooks {
    std::function<bool()> closeTopPopUp;
};

// The hooks of the game the container composed, each reading its single
// instance through the container only once it is built.
void ConnectGameHooks(Engine::Container& game, GameHooks& hooks);

} // namespace Verdalune::App
