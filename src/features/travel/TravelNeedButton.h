#pragma once
// One payment on the travel panel: the resource, the amount it takes (green
// once the balance covers it) and a tap to pay it. A paid requirement shows
// only its "paid" label and takes no more taps.
//
// It stands for a place in the current forest's list of requirements, not for
// the requirement itself: the state is replaced whole on every load and reset,
// so the requirement is looked up there each time. The panel rebinds its
// buttons to the new forest's list after a migration.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "model/ForestResources.h"

#include <cstddef>
#include <string_view>

namespace Verdalune::Engine {
class Button;
class ContentSizeFitter;
class Text;
} // namespace Verdalune::Engine

namespace Verdalune::Model {
struct TravelRequirement;
}

namespace Verdalune::Core {
class PersistData;
class SoundsManager;
} // namespace Verdalune::Core

namespace Verdalune::UI {

class Preferences;

class TravelPanel;

class TravelNeedButton : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.TravelNeedButton";

    // Create arguments: the requirement's place in the current forest's list, the panel.
    class Factory : public Engine::PlaceholderFactory<TravelNeedButton, std::size_t, TravelPanel*> {};

    // The amount's colour when the balance covers it, and otherwise.
    static constexpr Engine::Color AffordableColor{0, 1, 0, 1};
    static constexpr Engine::Color UnaffordableColor{1, 1, 1, 1};

    // Set by the template.
    Engine::Button* _MainButton = nullptr;
    Engine::ContentSizeFitter* _Fitter = nullptr;
    Engine::Text* _ResourceName = nullptr;
    Engine::Text* _ResourceAmount = nullptr;
    Engine::Text* _Description = nullptr;
    Engine::Text* _UnlockedLabel = nullptr;
    Engine::Text* _RequireCountLabel = nullptr;

    void Inject(Engine::Injector& in) override;
    void WhenCreated(std::size_t requirement, TravelPanel* parent, Core::PersistData& data);
    // Writes its requirement, listens to its button, switches the fitter on.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Refresh();
    void BuyClick();
    // Shows another requirement of the current forest (after a migration).
    void ResetButton(std::size_t requirement);

    // The requirement it shows; null when the current forest has no such place.
    Model::TravelRequirement* Requirement() const;
    std::size_t RequirementIndex() const { return _TravelRequirement; }

private:
    void WriteRequirement();
    void BalanceUpdated(Model::ForestResources resource);

    std::size_t _TravelRequirement = 0;
    TravelPanel* _ParentPanel = nullptr;
    Core::PersistData* _PersistData = nullptr;
    Core::SoundsManager* _SoundsManager = nullptr;

    Engine::Subscription balances; // while enabled
    Engine::Subscription notationChanges; // while enabled
    Preferences* _Preferences = nullptr;
    Engine::Subscription clicks;
};

} // namespace Verdalune::UI
