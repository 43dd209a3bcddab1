#pragma once
// One button of the location row: it opens its panel, marks itself while that
// panel is shown, and stays hidden until its panel unlocks (its condition holds
// or the panel was seen before). Once available it stays, and stops listening
// to balances, until the next reset. The Wisps button can pulse to say that a
// knowledge item became available. A press is announced (Pressed); the location
// row listens and switches the panel.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Tween.h"
#include "engine/di/Container.h"
#include "model/ForestResources.h"

#include <functional>
#include <string_view>

class HintsController;

namespace Verdalune::Engine {
class Button;
class Image;
} // namespace Verdalune::Engine

namespace Verdalune::Core {
class PersistData;
class SoundsManager;
class SpritesManager;
} // namespace Verdalune::Core

namespace Verdalune::UI {

class LocationButton : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.LocationButton";

    // Create argument: the panel it opens.
    class Factory : public Engine::PlaceholderFactory<LocationButton, Model::Panels> {};

    // The colour and scale the highlight pulses to.
    static constexpr Engine::Color HighlightColor{0.2901961f, 0.77254903f, 0.6f, 1.0f};
    static constexpr float HighlightScale = 1.2f, HighlightStepSeconds = 0.6f;

    Model::Panels Location = Model::Panels::Forest;
    // The resource whose changes are worth a look; None (the template's) means every change.
    Model::ForestResources RequiredResource = Model::ForestResources::None;
    // Set by the location row: when the panel unlocks.
    std::function<bool(const Core::PersistData&)> RequirementCondition;
    // Its button pressed, with the panel it opens: the row shows it.
    Engine::Event<Model::Panels> Pressed;

    // Set by the template.
    Engine::Button* _MainButton = nullptr;
    Engine::Image* _Selection = nullptr; // white while its panel is shown
    Engine::Image* _Icon = nullptr;      // the panel's icon; the highlight moves it

    void Inject(Engine::Injector& in) override;
    // Named after its panel; listens to balances and unlocks until available,
    // to resets and to every panel switch.
    void WhenCreated(Model::Panels location, Core::SpritesManager& spritesManager);
    // Listens to its button and shows its panel's icon.
    void Awake() override;

    void OnClick();
    // The availability check for its own resource.
    void Refresh();
    void CheckAvailable(Model::ForestResources resource);
    // After a reset: hidden again until its condition holds.
    void Reset();
    void Toggle(Model::Panels panel);
    // Pulses the icon until the button is pressed; the argument is not used.
    void AnimatedHighlight(int wispIndex);
    bool Highlighting() const { return _AnimLoop.IsActive(); }

private:
    void ListenForAvailability();

    Core::PersistData* _PersistData = nullptr;
    Core::SoundsManager* _SoundsManager = nullptr;
    HintsController* _HintsController = nullptr;
    Core::SpritesManager* _SpriteProvider = nullptr;
    Engine::Sequence _AnimLoop;

    Engine::Subscription balanceChecks;   // until available
    Engine::Subscription unlockChecks;    // until available
    Engine::Subscription resets;          // for its life
    Engine::Subscription locationChanges; // for its life
    Engine::Subscription clicks;          // its own button
};

} // namespace Verdalune::UI
