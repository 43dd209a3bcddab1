/*
 * Takes one location button from hidden to available and marks it while its panel is shown.
 * Balance and unlock events end in CheckAvailable, which shows or hides the object and, once the
 * panel is available, drops both subscriptions. A press only goes out through Pressed; the
 * selection mark follows OnLocationChange instead, so it also moves when something other than this
 * button switches the panel.
 */
#include "ui/LocationButton.h"

#include "economy/GameHandler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "model/Extensions.h"
#include "persistence/PersistData.h"
#include "ui/HintsController.h"
#include "ui/SoundsManager.h"
#include "ui/SpritesManager.h"

namespace Verdalune::UI {

using Model::ForestResources;

namespace {
constexpr Engine::Color White{1, 1, 1, 1}, Transparent{0, 0, 0, 0};
}

void LocationButton::Inject(Engine::Injector& in) {
    in(_PersistData);
    in(_SoundsManager);
    in(_HintsController);
}

void LocationButton::WhenCreated(Model::Panels location, Core::SpritesManager& spritesManager) {
    Location = location;
    _SpriteProvider = &spritesManager;
    gameObject().SetName("LocationButton_" + Utils::Extensions::Readable(location));
    ListenForAvailability();
    resets = Core::PersistData::OnResetCompleted.Subscribe(this, &LocationButton::Reset);
    locationChanges = Core::GameHandler::OnLocationChange.Subscribe(this, &LocationButton::Toggle);
    if (_Selection) _Selection->SetColor(Transparent);
}

// Needs WhenCreated to have run, since Location and _SpriteProvider come from there. The click is
// subscribed before the icon lookup, so a button without an icon still answers presses.
void LocationButton::Awake() {
    if (_MainButton) clicks = _MainButton->onClick.Subscribe(this, &LocationButton::OnClick);
    const std::string name = Utils::Extensions::Readable(Location);
    const auto& icons = _SpriteProvider->PanelIcons();
    const auto icon = icons.find(name);
    if (icon == icons.end()) {
        Engine::Log::Error("There is no icon for the " + name + " location");
        return;
    }
    if (_Icon) _Icon->SetSprite(icon->second.get());
}

void LocationButton::ListenForAvailability() {
    balanceChecks = Core::GameHandler::OnUpdateBalance.Subscribe(this, &LocationButton::CheckAvailable);
    unlockChecks = Core::GameHandler::OnGeneratorUnlocked.Subscribe(this, &LocationButton::CheckAvailable);
}

void LocationButton::Refresh() { CheckAvailable(RequiredResource); }

void LocationButton::CheckAvailable(ForestResources resource) {
    if (RequiredResource != ForestResources::None && resource != RequiredResource) return;
    Model::GameData& data = _PersistData->GameData;
    // The seen flag outlasts the condition: if one wisp unlocks the panel and is then spent, a
    // later check still finds the panel available while the flag is set.
    const bool available =
        (RequirementCondition && RequirementCondition(*_PersistData)) || data.SeenPanels.GetOr(Location, false);
    gameObject().SetActive(available);
    if (!available) return;
    data.SeenPanels.Set(Location, true);
    balanceChecks.Reset();
    unlockChecks.Reset();
}

void LocationButton::Reset() {
    // Subscribes before checking, because CheckAvailable drops both subscriptions when the panel
    // is available. In the other order an available button would go on listening.
    ListenForAvailability();
    Refresh();
}

void LocationButton::Toggle(Model::Panels panel) {
    if (_Selection) _Selection->SetColor(panel == Location ? White : Transparent);
}

void LocationButton::OnClick() {
    Pressed.Invoke(Location);
    if (_SoundsManager) _SoundsManager->PlayBigClick();
    if (!_AnimLoop.IsActive()) return;
    // The pulse can stop at any point between its two ends, so scale and colour are put back
    // explicitly.
    _AnimLoop.Kill(false);
    _AnimLoop = {};
    if (_Icon) {
        _Icon->transform().SetLocalScale({1, 1});
        _Icon->SetColor(White);
    }
}

void LocationButton::AnimatedHighlight(int) {
    if (_AnimLoop.IsActive() || !_Icon) return;
    Engine::Transform& icon = _Icon->transform();
    constexpr float step = HighlightStepSeconds;
    _AnimLoop = Engine::Tweens::NewSequence(*_Icon);
    // One round lasts 1.2 seconds: colour and scale reach the highlight together from 0 to 0.6,
    // then both return from 0.6 to 1.2. Insert puts the scaling beside the appended colour steps,
    // not after them.
    _AnimLoop.Append(Engine::Tweens::ColorTo(*_Icon, HighlightColor, step))
        .Insert(0, Engine::Tweens::Scale(icon, Engine::Vector2{HighlightScale, HighlightScale}, step))
        .Append(Engine::Tweens::ColorTo(*_Icon, White, step))
        .Insert(step, Engine::Tweens::Scale(icon, Engine::Vector2{1, 1}, step))
        .SetLoops(-1);
    if (_HintsController)
        _HintsController->ShowHint(transform(), HintsController::Hints::NewLocation,
                                   Hint::HintPopUp::Direction::Right);
}

} // namespace Verdalune::UI
