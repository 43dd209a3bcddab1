#pragma once
// One wisp knowledge item on the Wisps panel: its picture with a badge (unlocks a
// generator, multiplies production, or bought), its name and effect, what it
// costs in each resource, each price green once the balance covers it, and the
// button that buys it. The card is tinted while every price is covered.
//
// Made by its factory from the item it shows (an item of GameData.WispKnowledge,
// which it changes as it is bought); the list places it and calls
// SetupWispKnowledge once.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "model/ForestResources.h"
#include "utils/OrderedMap.h"
#include "model/ResourceDict.h"
#include "model/WispKnowledgeModel.h"
#include "ui/CostPanelSlot.h"

#include <functional>
#include <string_view>

namespace Verdalune::Engine {
struct Bitmap;
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace Verdalune::Engine

namespace Verdalune::Core {
class GameHandler;
class PersistData;
class SoundsManager;
class SpritesManager;
} // namespace Verdalune::Core

namespace Verdalune::UI {

class Preferences;

class WispKnowledgePanel : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.WispKnowledgePanel";

    // Create argument: the item, which stays in the game state.
    class Factory : public Engine::PlaceholderFactory<WispKnowledgePanel, Model::WispKnowledgeModel*> {};

    // Price colours: covered, not covered.
    static constexpr Engine::Color AffordableColor{0, 1, 0, 1};
    static constexpr Engine::Color UnaffordableColor{1, 1, 1, 1};

    // Set by the template.
    Engine::Text* title = nullptr;
    Engine::Text* description = nullptr;
    Engine::Button* actionButton = nullptr;
    Engine::RectTransform* costPanel = nullptr;
    // Builds one cost slot under its parent and returns it; the slot holds a text.
    CostPanelSlot::Template costSlotTemplate;
    Engine::Image* resourceImage = nullptr;
    Engine::Image* bonuseImage = nullptr;
    Engine::Image* backgroundImage = nullptr;
    const Engine::Bitmap* _WispLock = nullptr;
    const Engine::Bitmap* _WispPlus = nullptr;
    const Engine::Bitmap* _WispBought = nullptr;

    // One per cost entry, under its resource.
    Utils::OrderedMap<Model::ForestResources, CostPanelSlot> costSlots;

    void Inject(Engine::Injector& in) override;
    // Takes the item; an item not bought yet listens to its button and to balances.
    void WhenCreated(Model::WispKnowledgeModel* wispKnowledge);

    // Texts, price slots, picture and badge, state, prices.
    void SetupWispKnowledge();
    void SetUpImage();
    void UpdateKnowledgePanelState(Model::GeneratorState state);
    void UpdateCosts();
    // Also the balance handler: recolours the resource's price and moves the
    // item between Default and CanBuy.
    void UpdateCanBuy(Model::ForestResources resource);
    // The buy button: pays, unlocks the item's generator, applies its multiplier.
    void ApplyKnowledge();

    const Model::WispKnowledgeModel& CurrentKnowledge() const { return *_CurrentKnowledge; }

    // A purchase's rules without the card: whether the balances pay every cost;
    // paying them (each change announced) and marking the item bought; then what
    // the item does (its generator unlocked, its multiplier applied).
    static bool CanPay(const Model::WispKnowledgeModel& item, const Utils::ResourceDict& balances);
    static void Pay(Model::WispKnowledgeModel& item, Core::GameHandler& gameHandler, Utils::ResourceDict& balances);
    static void Learn(const Model::WispKnowledgeModel& item, Core::GameHandler& gameHandler,
                      Core::PersistData& persistData);

    // The item in the game state now: a load or a migration replaces the state
    // (and its items) before the list rebuilds its cards, and balances may change
    // in between. Null when the state has no item of this card's id any more.
    Model::WispKnowledgeModel* Item();

private:
    double Balance(Model::ForestResources resource) const;
    void BuyKnowledge(Model::WispKnowledgeModel& item);
    void ShowBadge(const Engine::Bitmap* badge);

    Model::WispKnowledgeModel* _CurrentKnowledge = nullptr;
    int knowledgeId = 0;
    Core::GameHandler* _GameHandler = nullptr;
    Core::PersistData* _PresistData = nullptr;
    Core::SpritesManager* _SpritesManager = nullptr;
    Core::SoundsManager* _SoundsManager = nullptr;
    Preferences* _Preferences = nullptr;

    Engine::Subscription buys;           // until bought
    Engine::Subscription balanceChanges; // until bought or destroyed
    Engine::Subscription notationChanges; // for its life: the prices follow the notation
};

} // namespace Verdalune::UI
