/*
 * Carries what the player was looking at from one built game to another. TakeHandover reads the
 * old container into a plain ScreenHandover, and GiveHandover puts a copy on a new object in the
 * new scene, whose LateUpdate applies it and then destroys the object. Each service is checked
 * with IsBuilt before it is resolved, so a part that was not built is passed over.
 */
#include "app/ScreenRebuild.h"

#include "economy/GameHandler.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ui/LocationsToggler.h"
#include "ui/PopUpController.h"
#include "ui/PopUpWindows.h"
#include "ui/settings/SettingsView.h"

#include <string_view>

namespace Verdalune::App {

namespace {

UI::Settings::SettingsView* OpenSettings(Engine::Container& game) {
    // Null means that no controller was built or that no open window carries a SettingsView;
    // TakeHandover takes both as settings closed.
    if (!game.IsBuilt<UI::PopUpController>()) return nullptr;
    for (UI::BasePopUp* window : game.Resolve<UI::PopUpController>()->OpenWindows())
        if (auto* settings = window->gameObject().GetComponent<UI::Settings::SettingsView>()) return settings;
    return nullptr;
}

// Once, at the end of the new screen's first frame: every part has started by then.
class Handover : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.App.Handover";
    Engine::Container* game = nullptr;
    ScreenHandover handover;

    void LateUpdate() override {
        Engine::Container& g = *game;
        if (handover.panel && g.IsBuilt<UI::LocationsToggler>())
            g.Resolve<UI::LocationsToggler>()->DisplayPanel(*handover.panel);
        if (g.IsBuilt<Core::GameHandler>()) {
            Core::GameHandler& handler = *g.Resolve<Core::GameHandler>();
            // The count is reached by stepping, not set. BuyTypeCount bounds the steps, so a
            // stored value that never comes up cannot hang the frame.
            for (int i = 0; i < Core::GameHandler::BuyTypeCount && static_cast<int>(handler.BuyCount) != handover.buyCount;
                 ++i)
                handler.ChangeBuyCount();
        }
        if (handover.settingsOpen && g.IsBuilt<UI::PopUpController>())
            if (UI::BasePopUp* window = g.Resolve<UI::PopUpController>()->ShowWindow(UI::PopUpWindows::Settings))
                if (auto* settings = window->gameObject().GetComponent<UI::Settings::SettingsView>();
                    settings && settings->groups && settings->groups->content()) {
                    Engine::RectTransform& content = *settings->groups->content();
                    // Only the vertical offset was carried over, so x stays as the new window has
                    // it.
                    content.SetAnchoredPosition({content.anchoredPosition().x, handover.settingsScroll});
                }
        // Without this the next LateUpdate would apply the handover again, over what the player
        // has changed since.
        Destroy(gameObject());
    }
};

} // namespace

ScreenHandover TakeHandover(Engine::Container& game) {
    ScreenHandover handover;
    if (game.IsBuilt<UI::LocationsToggler>()) handover.panel = game.Resolve<UI::LocationsToggler>()->CurrentLocation();
    if (game.IsBuilt<Core::GameHandler>()) handover.buyCount = static_cast<int>(game.Resolve<Core::GameHandler>()->BuyCount);
    if (UI::Settings::SettingsView* settings = OpenSettings(game)) {
        handover.settingsOpen = true;
        if (settings->groups && settings->groups->content())
            handover.settingsScroll = settings->groups->content()->anchoredPosition().y;
    }
    return handover;
}

void GiveHandover(Engine::Scene& scene, Engine::Container& game, const ScreenHandover& handover) {
    Handover& given = scene.CreateObject("ScreenHandover").AddComponent<Handover>();
    // Kept as a pointer, so the container must live until that LateUpdate has run.
    given.game = &game;
    given.handover = handover;
}

} // namespace Verdalune::App
