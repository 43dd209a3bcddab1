#pragma once
// One balance of the resources panel: the resource's small icon and amount, and
// whenever the amount moves by a visible step (0.01 or more) a floating text
// with the change that slides beside the amount and fades: white and sliding in
// for a gain, red and sliding away for a loss.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "model/ForestResources.h"

#include <string_view>

namespace Verdalune::Engine {
class Text;
}

namespace Verdalune::UI {

class GainHintPool;
class Preferences;

class ResourceSlot : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.ResourceSlot";

    class Factory : public Engine::PlaceholderFactory<ResourceSlot> {};

    // The smallest change that gets a floating text.
    static constexpr double VisibleChange = 0.01;
    // How far the floating text travels, how long it moves, and when and how fast it fades.
    static constexpr float GainDistance = 100;
    static constexpr float GainMoveSeconds = 2;
    static constexpr float GainFadeDelay = 1;
    static constexpr float GainFadeSeconds = 1;

    // Set by the template.
    Engine::Text* resourceText = nullptr;

    // The amount last shown; 0 for a new slot, so its first display shows the whole balance as a gain.
    double currentAmount = 0;

    void Inject(Engine::Injector& in) override;
    // Follows the notation while shown.
    void OnEnable() override;
    void OnDisable() override;

    Model::ForestResources DisplayResource() const { return displayResource; }
    // Also names the slot after the resource (ResourceSlot_Water).
    void SetDisplayResource(Model::ForestResources resource);

    // Shows the amount, with a floating text when it moved by a visible step.
    void Display(double amount);

private:
    void AnimateGain(double gained);
    void ShowAmount();

    GainHintPool* gainHintPool = nullptr;
    Preferences* _Preferences = nullptr;
    Engine::Subscription notationChanges;
    Model::ForestResources displayResource = Model::ForestResources::None;
};

} // namespace Verdalune::UI
