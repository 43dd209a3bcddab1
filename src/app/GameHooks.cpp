#include "app/GameHooks.h"

#include "engine/di/Container.h"

namespace Verdalune::App {

// No screen reports a field yet, and there is no pop-up controller for Escape
// to close: the main panel, the buy-count button, the pop-up controller and
// the hints controller each add theirs here when they join the game.
void ConnectGameHooks(Engine::Container& game, GameHooks& hooks) {
    (void)game;
    hooks = GameHooks{};
}

} // namespace Verdalune::App
