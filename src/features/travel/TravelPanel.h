#pragma once
// The Travel panel: one button per travel requirement of the current forest,
// paid one by one; once all are paid, the travel button that starts the spirit
// migration. The buttons are made once and reused for the next forest's
// requirements after every migration (those beyond its count stay hidden).
//
// It is shown and put away through its canvas group: the object stays active.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "features/travel/TravelNeedButton.h"
#include "ui/IPanelToggle.h"

#include <string_view>
#include <vector>

namespace Verdalune::Controllers {
class ResetController;
}

namespace Verdalune::Engine {
class Button;
class CanvasGroup;
class Text;
class Transform;
} // namespace Verdalune::Engine

namespace Verdalune::Model {
struct TravelRequirement;
}

namespace Verdalune::Core {
class GameHandler;
class PersistData;
} // namespace Verdalune::Core

namespace Verdalune::UI {

class PopUpController;
class Preferences;

class TravelPanel : public Engine::Component, public IPanelToggle {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.TravelPanel";

    // Set by the template; the travel button's press runs TravelClicked.
    Engine::Transform* _ListContent = nullptr;
    Engine::CanvasGroup* _CanvasSettings = nullptr;
    Engine::Button* _TravelButton = nullptr;
    Engine::Text* _TravelDescription = nullptr;

    void Inject(Engine::Injector& in) override;
    // Rebinds the buttons after every migration, for the life of the scene.
    void WhenInjected(Core::PersistData& persistData, TravelNeedButton::Factory& buttonFactory);
    // The buttons of the current forest, then put away.
    void Awake() override;
    void OnEnable() override;

    void Open() override;
    void Close() override;

    void Refresh();
    // Pays one requirement when its balance covers it, through the economy core.
    void BuyTravelNeed(Model::TravelRequirement& requirement);
    // The payment's rule without the panel: the balance lowered by exactly the
    // amount and the requirement marked paid, when it covers it and it is unpaid.
    static bool PayRequirement(Core::GameHandler& gameHandler, Model::TravelRequirement& requirement);
    // Starts the migration (once all requirements are paid), then puts the panel
    // away; when the player wants to be asked before a large spend, it asks first.
    void TravelClicked();
    // The migration starting (the question answered, or none asked).
    void StartTravel();
    // After a migration: the new forest's requirements, none paid.
    void Reset();

    const std::vector<TravelNeedButton*>& TravelRequirementsButtons() const { return _TravelRequirementsButtons; }
    int RequirementFulfilled() const { return _RequirementFulfilled; }

private:
    void SetUpButtons();
    TravelNeedButton& CreateButton(std::size_t requirement);
    // The current forest's requirements (none before a state is loaded).
    std::vector<Model::TravelRequirement>* Requirements() const;

    Core::PersistData* _PersistData = nullptr;
    Core::GameHandler* _GameHandler = nullptr;
    TravelNeedButton::Factory* _ButtonFactory = nullptr;
    Controllers::ResetController* _ResetController = nullptr;
    PopUpController* _PopUpController = nullptr;
    Preferences* _Preferences = nullptr;
    std::vector<TravelNeedButton*> _TravelRequirementsButtons;
    int _RequirementFulfilled = 0;

    Engine::Subscription resets; // for the scene's life
};

} // namespace Verdalune::UI
