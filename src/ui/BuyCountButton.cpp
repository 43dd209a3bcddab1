/*
 * Each press asks the game handler to move to its next purchase quantity and writes the label it
 * returns; this component holds no quantity of its own. The handler must be injected before the
 * first press, while the text and the sound may be missing.
 */
#include "ui/BuyCountButton.h"

#include "economy/GameHandler.h"
#include "engine/di/Container.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/SoundsManager.h"

namespace Verdalune::UI {

void BuyCountButton::Inject(Engine::Injector& in) { in(_SoundsManager); }

void BuyCountButton::WhenInjected(Core::GameHandler& gamehandler) {
    _Gamehandler = &gamehandler;
}

void BuyCountButton::Awake() {
    if (_MainButton) clicks = _MainButton->onClick.Subscribe(this, &BuyCountButton::SwitchBuyCount);
}

void BuyCountButton::SwitchBuyCount() {
    const std::string label = _Gamehandler->ChangeBuyCount();
    if (_Count) _Count->SetText(label);
    if (_SoundsManager) _SoundsManager->PlayBigClick();
}

std::string BuyCountButton::Label() const { return _Count ? _Count->text() : std::string(); }

} // namespace Verdalune::UI
