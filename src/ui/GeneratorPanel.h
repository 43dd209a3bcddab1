#pragma once
// One row of the generator list: the generator's picture in its category's
// frame, its name and description, the units owned and what they make per
// second (for a clicker, what a press makes), the progress and time left of its
// cycle, what the next purchase costs in each resource and how many units a
// press buys. Pressing its button buys units, or starts the run of a clicker.
// The row colours itself by the generator's state: new, affordable, default.
//
// Held down, the button of a generator that is bought (not a clicker) buys
// again and again: a first time after HoldDelay, then every SlowRepeat, every
// FastRepeat once it has been held for FastAfter; it stops for that hold when a
// purchase cannot be paid, and letting go buys nothing more. The click sounds
// at most once every HoldSoundGap. When the player wants to be asked before a
// large spend, a Max or 1/2 Max press asks first and holding it repeats nothing.
//
// Made by its factory; the list places it and hands it its generator handler.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "model/ForestResources.h"
#include "utils/OrderedMap.h"
#include "ui/CostPanelSlot.h"

#include <functional>
#include <string>
#include <string_view>

class HintsController;

namespace Verdalune::Engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Slider;
class Text;
} // namespace Verdalune::Engine

namespace Verdalune::Core {
class GameHandler;
class GeneratorHandler;
class PersistData;
class SoundsManager;
class SpritesManager;
} // namespace Verdalune::Core

namespace Verdalune::Model {
struct Generator;
}

namespace Verdalune::Utils {
class ResourceDict;
}

namespace Verdalune::UI {

class PopUpController;
class Preferences;

class GeneratorPanel : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.GeneratorPanel";

    class Factory : public Engine::PlaceholderFactory<GeneratorPanel> {};

    // Set by the template.
    int DefaultHeight = 330;         // without cost slots
    int HieghtIncreasePerSlot = 50;  // added per cost slot
    Engine::Text* title = nullptr;
    Engine::Text* description = nullptr;
    Engine::Text* timeLeft = nullptr;
    Engine::Text* countLable = nullptr;
    Engine::Text* owned = nullptr;  // "12 owned"; inactive on clickers
    Engine::Text* output = nullptr; // "+12 <icon>/s" per profit line; for a clicker, what one press makes
    Engine::Button* actionButton = nullptr;
    Engine::Slider* progress = nullptr;
    Engine::RectTransform* costPanel = nullptr;
    // Builds one cost slot under its parent and returns it; the slot holds a rich text.
    std::function<Engine::GameObject&(Engine::GameObject& parent)> costSlotTemplate;
    Engine::Image* resourceImage = nullptr;
    Engine::Image* imageFrame = nullptr;
    Engine::Image* backgroundImage = nullptr;

    // One per price line, under its resource.
    Utils::OrderedMap<Model::ForestResources, CostPanelSlot> costSlots;
    // How many cost slots the balances cover.
    int resourcesFulfilled = 0;

    // Raised with this row when it is pressed while its generator is still New.
    Engine::Event<GeneratorPanel*> NewButtonCallback;

    // The colours the row's texts take.
    static constexpr Engine::Color AffordableColor{0, 1, 0, 1};
    static constexpr Engine::Color UnaffordableColor{1, 1, 1, 1};
    static constexpr Engine::Color GreyedColor{0.5f, 0.5f, 0.5f, 1};

    static constexpr double HoldDelay = 0.4, SlowRepeat = 0.25, FastAfter = 1.0, FastRepeat = 0.05;
    static constexpr double HoldSoundGap = 0.08;

    // The generator shown; null before SetupGenerator and once its handler is gone.
    Core::GeneratorHandler* GeneratorHandler() const { return _GeneratorHandler.get(); }

    void Inject(Engine::Injector& in) override;
    void WhenCreated(Core::GameHandler& gameHandler, Core::PersistData& persistData,
                     Core::SpritesManager& spritesManager);
    // Takes its default height and listens to its button.
    void Awake() override;
    // Listens to balances and the buy count while shown, and catches up on what it missed.
    void OnEnable() override;
    void OnDisable() override;
    // The cycle's progress and the time left; the purchases of a held button.
    void Update(float dt) override;

    void SetupGenerator(Core::GeneratorHandler& handler);
    void ChangeHeightByCostPanels(int slots);
    // Units one press buys and what they cost, in every price line.
    void UpdateCosts();
    // The count and prices written again (the notation changed).
    void RewriteAmounts();
    void BalancesUpdated(Model::ForestResources resource);
    void UpdateCanBuy(Model::ForestResources resource);
    // Every price greyed while a run of a clicker is under way or a limit is reached.
    void GreyOutCost();
    void UpdateGeneratorState(Model::GeneratorState state);
    // The units owned and what they make, as they stand.
    void UpdateOutput();
    // The action button: buys, or starts the run of an idle clicker (a large
    // purchase asks first when the player wants that).
    void ExecuteGeneratorAction();
    // The purchase itself, the question asked or not; true when something was bought.
    bool Purchase(bool sound = true);
    // Purchases the current hold of the button has made.
    int HoldPurchases() const { return holdPurchases; }

    // A remaining time as the row writes it: hours (whole days dropped), minutes,
    // seconds, and the first digit of the milliseconds ("01:02:03.5").
    static std::string TimeLeftText(double seconds);
    // Whether the action button takes taps: an action or a job with a limit stops
    // taking them once the limit is reached.
    static bool ButtonTakesTaps(const Model::Generator& generator, const Utils::ResourceDict& balances);

private:
    void UpdateHold(double dt);
    bool AsksFirst() const;
    std::string PurchaseQuestion() const;

    Model::Generator* CurrentGenerator() const;
    double Balance(Model::ForestResources resource) const;
    float CostModifier(const Model::Generator& generator) const;
    void SetState(Model::Generator& generator, Model::GeneratorState state);
    void ShowPrice(CostPanelSlot& slot, double amount, bool greyed);

    Core::GameHandler* _GameHandler = nullptr;
    Core::PersistData* _PersistData = nullptr;
    Core::SpritesManager* _SpritesManager = nullptr;
    Core::SoundsManager* _SoundsManager = nullptr;
    HintsController* _HintsController = nullptr;
    Preferences* _Preferences = nullptr;
    PopUpController* _PopUpController = nullptr;
    Engine::ObjectRef<Core::GeneratorHandler> _GeneratorHandler;
    // The count countLable shows now.
    double shownCount = 0;
    bool countShown = false;
    // The button held down: for how long, when it buys next, when it last clicked.
    bool holding = false;
    bool holdStopped = false;
    int holdPurchases = 0;
    double heldFor = 0, nextRepeat = 0, lastHoldSound = 0;
    // Production factors change with upgrades that raise no event: looked at again now and then.
    float sinceOutput = 0;

    Engine::Subscription actionClicks;
    Engine::Subscription balanceChanges; // while enabled
    Engine::Subscription buyCountChanges; // while enabled
    Engine::Subscription notationChanges; // while enabled
};

} // namespace Verdalune::UI
