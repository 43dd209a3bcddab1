/*
 * Registers one callback per field with StateFields; each finds its source through the
 * application's current container when called. Nothing is cached between calls, so a reloaded game
 * is picked up by itself. The callbacks hold the application by reference, so it must outlive
 * their use.
 */
#include "app/automation/ScreenFields.h"

#include "app/Application.h"
#include "app/automation/StateFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/ui/Text.h"
#include "model/Extensions.h"
#include "persistence/PersistData.h"
#include "ui/BasePopUp.h"
#include "ui/BuyCountButton.h"
#include "ui/hint/HintPopUp.h"
#include "ui/HintsController.h"
#include "ui/LocationsToggler.h"
#include "ui/PopUpController.h"

#include <optional>

namespace Verdalune::App::Automation {

namespace {

// A hint bubble knows its text, not its hint: the text names it.
Json HintNames(Engine::Scene& scene) {
    // Compares each bubble's text with every hint's description. There is no stop at a match, so
    // two hints with the same description would both be listed, and a text matching none adds
    // nothing.
    Json names = Json::MakeArray();
    for (std::size_t r = 0; r < scene.rootCount(); ++r)
        for (UI::Hint::HintPopUp* bubble : scene.GetRoot(r).GetComponentsInChildren<UI::Hint::HintPopUp>()) {
            if (!bubble->description) continue;
            for (std::size_t h = 0; h < HintsController::HintsNames.size(); ++h)
                if (bubble->description->text() ==
                    HintsController::GetHintDescription(static_cast<HintsController::Hints>(h)))
                    names.Push(HintsController::HintsNames[h]);
        }
    return names;
}

// The game's single T, once the game has built it.
template <class T>
T* Built(Application& app) {
    // IsBuilt is asked before Resolve, which could otherwise build the object. Null covers both no
    // game and a T not built yet, so callers need a single test.
    Engine::Container* game = app.GameContainer();
    return game && game->IsBuilt<T>() ? game->Resolve<T>() : nullptr;
}

} // namespace

void ProvideScreenFields(StateFields& fields, Application& app) {
    // Gives an empty array, not null, while there is no controller.
    fields.Provide("popups", [&app] {
        Json names = Json::MakeArray();
        if (UI::PopUpController* popUps = Built<UI::PopUpController>(app))
            for (UI::BasePopUp* window : popUps->OpenWindows()) names.Push(window->gameObject().name());
        return names;
    });
    fields.Provide("hints", [&app] {
        // Needs only the scene, so a loaded game is enough here.
        Engine::Container* game = app.GameContainer();
        return game ? HintNames(game->scene()) : Json::MakeArray();
    });
    // Null until the screen has shown a panel / built its buy-count button.
    fields.Provide("panel", [&app]() -> Json {
        // Two cases end in null: no toggler yet, or a toggler with no current location.
        UI::LocationsToggler* toggler = Built<UI::LocationsToggler>(app);
        const std::optional<Model::Panels> panel = toggler ? toggler->CurrentLocation() : std::nullopt;
        if (!panel) return {};
        return Json(Utils::Extensions::Readable(*panel));
    });
    fields.Provide("buyCount", [&app]() -> Json {
        UI::BuyCountButton* button = Built<UI::BuyCountButton>(app);
        if (!button) return {};
        return Json(button->Label());
    });
    // The state the persistence object keeps beside the game data.
    fields.Provide("resetInProgress", [&app]() -> Json {
        // Null means there is no persistence object yet, which a script can tell apart from false.
        Core::PersistData* persist = Built<Core::PersistData>(app);
        if (!persist) return {};
        return Json(persist->IsResetInProgress());
    });
    fields.Provide("ForesHealthProgressed", [&app]() -> Json {
        Core::PersistData* persist = Built<Core::PersistData>(app);
        if (!persist) return {};
        return Json(persist->ForesHealthProgressed);
    });
}

} // namespace Verdalune::App::Automation
