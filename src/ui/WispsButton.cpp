/*
 * A click on the button asks the injected location row for the Wisps panel; with no button set,
 * nothing is subscribed.
 */
#include "ui/WispsButton.h"

#include "engine/di/Container.h"
#include "engine/ui/Button.h"
#include "ui/LocationsToggler.h"

namespace Verdalune::UI {

void WispsButton::Inject(Engine::Injector& in) { in(locationsToggler); }

void WispsButton::Awake() {
    if (!wispsButton) return;
    clicks = wispsButton->onClick.Subscribe([this] {
        if (locationsToggler) locationsToggler->DisplayPanel(Model::Panels::Wisps);
    });
}

} // namespace Verdalune::UI
