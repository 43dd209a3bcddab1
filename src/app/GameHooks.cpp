/*
 * Fills a GameHooks with closures that look into the composed container each time they are called,
 * so every answer reflects the game at that moment. Closures that need a single instance ask
 * IsBuilt before Resolve and fall back to false, an empty list or null. The hint field instead
 * walks the scene's objects and turns the text on screen back into names. The closures hold the
 * container by reference, so they may be called only while it exists.
 */
#include "app/GameHooks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/ui/Text.h"
#include "model/Extensions.h"
#include "persistence/PersistData.h"
#include "ui/BasePopUp.h"
#include "ui/BuyCountButton.h"
#include "ui/Hint/HintPopUp.h"
#include "ui/HintsController.h"
#include "ui/LocationsToggler.h"
#include "ui/PopUpController.h"

namespace Verdalune::App {

namespace {

// A hint bubble knows its text, not its hint: the text names it.
Automation::Json HintNames(Engine::Scene& scene) {
    // With no bubble on screen the result is an empty array, not null.
    Automation::Json names = Automation::Json::MakeArray();
    for (std::size_t r = 0; r < scene.rootCount(); ++r)
        for (UI::Hint::HintPopUp* bubble : scene.GetRoot(r).GetComponentsInChildren<UI::Hint::HintPopUp>()) {
            // A bubble without its text component cannot be matched to a hint, so it adds nothing.
            if (!bubble->description) continue;
            // The search does not stop at a match: hints that share one description are all named,
            // and two bubbles with the same text name it twice.
            for (std::size_t h = 0; h < HintsController::HintsNames.size(); ++h)
                if (bubble->description->text() ==
                    HintsController::GetHintDescription(static_cast<HintsController::Hints>(h)))
                    names.Push(HintsController::HintsNames[h]);
        }
    return names;
}

} // namespace

void ConnectGameHooks(Engine::Container& game, GameHooks& hooks) {
    // Starts from empty hooks, so no closure over a previously built container survives a rebuild
    // of the scene.
    hooks = GameHooks{};
    hooks.closeTopPopUp = [&game] {
        return game.IsBuilt<UI::PopUpController>() && game.Resolve<UI::PopUpController>()->CloseTopWindow();
    };
    hooks.state.Provide("popups", [&game] {
        Automation::Json names = Automation::Json::MakeArray();
        if (game.IsBuilt<UI::PopUpController>())
            for (UI::BasePopUp* window : game.Resolve<UI::PopUpController>()->OpenWindows())
                names.Push(window->gameObject().name());
        return names;
    });
    hooks.state.Provide("hints", [&game] { return HintNames(game.scene()); });
    // Null until the screen has shown a panel / built its buy-count button.
    hooks.state.Provide("panel", [&game]() -> Automation::Json {
        if (!game.IsBuilt<UI::LocationsToggler>()) return {};
        const std::optional<Model::Panels> panel = game.Resolve<UI::LocationsToggler>()->CurrentLocation();
        if (!panel) return {};
        return Automation::Json(Utils::Extensions::Readable(*panel));
    });
    hooks.state.Provide("buyCount", [&game]() -> Automation::Json {
        if (!game.IsBuilt<UI::BuyCountButton>()) return {};
        return Automation::Json(game.Resolve<UI::BuyCountButton>()->Label());
    });
    // The state the persistence object keeps beside the game data.
    hooks.state.Provide("resetInProgress", [&game]() -> Automation::Json {
        if (!game.IsBuilt<Core::PersistData>()) return {};
        return Automation::Json(game.Resolve<Core::PersistData>()->IsResetInProgress());
    });
    hooks.state.Provide("ForesHealthProgressed", [&game]() -> Automation::Json {
        if (!game.IsBuilt<Core::PersistData>()) return {};
        return Automation::Json(game.Resolve<Core::PersistData>()->ForesHealthProgressed);
    });
}

} // namespace Verdalune::App
