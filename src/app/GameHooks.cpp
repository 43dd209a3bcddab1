/*
 * Lets the application close pop-ups through the composed game's container.
 */
#include "app/GameHooks.h"

#include "engine/di/Container.h"
#include "ui/PopUpController.h"

namespace Verdalune::App {

void ConnectGameHooks(Engine::Container& game, GameHooks& hooks) {
    hooks = GameHooks{};
    // Captures the container by reference, so it must outlive this hook.
    hooks.closeTopPopUp = [&game] {
        return game.IsBuilt<UI::PopUpController>() && game.Resolve<UI::PopUpController>()->CloseTopWindow();
    };
}

} // namespace Verdalune::App
