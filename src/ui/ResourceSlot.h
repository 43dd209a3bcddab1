#pragma once
// One balance of the resources panel: the resource's small icon and amount, its
// change per second, and the gains as they come: whenever the amount moves by a
// visible step (0.01 or more) one gain text of the slot's own shows the change,
// white with a plus for a gain, red with a minus for a loss. Changes that come
// while it shows add up in it; after a moment it fades, and the next change
// starts it again. It has its own room in the slot, so it never lies on the
// amount or on another slot's text.
//
// The panel decides when a change is shown: it gathers the changes of a frame
// and hands them over at the frame's end, and drops those of a load, a return
// from the background or a migration (the game set those balances itself).

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "model/ForestResources.h"
#include "utils/NumberNotation.h"

#include <string>
#include <string_view>

namespace Verdalune::Engine {
class RectTransform;
class Text;
} // namespace Verdalune::Engine

namespace Verdalune::UI {

class GainHintPool;
class Preferences;

class ResourceSlot : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.ResourceSlot";

    class Factory : public Engine::PlaceholderFactory<ResourceSlot> {};

    // The smallest change that gets a floating text.
    static constexpr double VisibleChange = 0.01;
    // How long a gain text adds up what comes, then how long it takes to fade.
    static constexpr float GainShowSeconds = 1.5f;
    static constexpr float GainFadeSeconds = 0.5f;

    // Set by the template: the amount, the change per second, and the gain text's room.
    Engine::Text* resourceText = nullptr;
    Engine::Text* rateText = nullptr;
    Engine::RectTransform* gainRoom = nullptr;

    // The amount last shown; 0 for a new slot, so its first display shows the whole balance as a gain.
    double currentAmount = 0;

    void Inject(Engine::Injector& in) override;
    // Follows the notation while shown.
    void OnEnable() override;
    void OnDisable() override;

    Model::ForestResources DisplayResource() const { return displayResource; }
    // Also names the slot after the resource (ResourceSlot_Water), and its icon by the resource's name.
    void SetDisplayResource(Model::ForestResources resource);

    // Shows the amount; a visible step is kept for the gain text.
    void Display(double amount);
    // Shows the amount as the game set it, with no gain.
    void DisplayQuietly(double amount);
    // The change per second; nothing shown for none.
    void ShowRate(double perSecond);
    // What the frame changed goes to the gain text (or, when `quiet`, is forgotten).
    void ShowGains(bool quiet);
    // The gain text fades as its time runs out.
    void Update(float dt) override;

    // The change as the slot writes it: "+12.50/s", "-3/s"; empty for none.
    static std::string RateText(double perSecond,
                                Utils::NumberNotation notation = Utils::NumberNotation::Words);
    // The gain text shown now, or null before the first.
    Engine::Text* GainText() const { return gainText.get(); }

private:
    void AnimateGain(double gained);
    void ShowAmount();
    // The amount, the rate and a gain text showing written again in the notation now chosen.
    void RewriteAmounts();
    void WriteGain();
    void SetGainAlpha(float alpha);

    GainHintPool* gainHintPool = nullptr;
    Preferences* _Preferences = nullptr;
    Engine::Subscription notationChanges;
    Model::ForestResources displayResource = Model::ForestResources::None;
    Engine::ObjectRef<Engine::Text> gainText;
    double pendingGain = 0;
    double shownGain = 0;
    float gainAge = -1; // seconds since the gain text started; below 0 while none shows
    std::string shownRate;
    double shownRatePerSecond = 0;
};

} // namespace Verdalune::UI
