#pragma once
// The Forest Health panel: the current forest's health tasks (balances to hold
// at the same time) with a bar of how far the forest is, and the button that
// explores its catastrophe once every task is met and enough Movement is held.
// Exploring spends nothing; it reveals the forest's closing story pages once,
// and the panel keeps its explored look until the next migration.
//
// Shown and put away by activating its object.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "model/ForestResources.h"
#include "model/GameData.h"
#include "ui/IPanelToggle.h"

#include <string>
#include <string_view>

namespace Verdalune::Engine {
class Button;
class Slider;
class Text;
} // namespace Verdalune::Engine

namespace Verdalune::Core {
class GameHandler;
class PersistData;
class SoundsManager;
class StoryHandler;
} // namespace Verdalune::Core

namespace Verdalune::UI {

class Preferences;

class ForestHealthController : public Engine::Component, public IPanelToggle {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.ForestHealthController";

    // The explore cost's icon and number, in percent of the text's size.
    static constexpr float ExploreIconSize = 100, ExploreCountSize = 100;
    static constexpr std::string_view MetTaskOpen = "<color=\"green\">", MetTaskClose = "</color>";

    // Set by the template.
    Engine::Text* forestHealthDescription = nullptr;
    Engine::Slider* forestHealthSlider = nullptr;
    Engine::Button* exploreButton = nullptr;
    Engine::Text* tasksList = nullptr;
    Engine::Text* percentValue = nullptr;
    Engine::Text* exploreText = nullptr;
    Engine::Text* checkStoryResult = nullptr;

    void Inject(Engine::Injector& in) override;
    void WhenCreated(Core::GameHandler& gameHandler, Core::PersistData& persistData,
                     Core::StoryHandler& storyHandler);
    // Listens to the explore button.
    void Awake() override;
    // Writes the forest's texts.
    void Start() override;
    // Listens to balances while shown, and from then on to migrations; Restart.
    void OnEnable() override;
    void OnDisable() override;

    void Open() override;
    void Close() override;

    // The forest's description and what exploring requires.
    void DisplayForestHealth();
    // The tasks, the bar and the explore button again.
    void Restart();
    // The task lines; also sets the bar, the percentage and whether exploring is possible.
    std::string CheckTasks();
    void BalancesUpdated(Model::ForestResources resource);
    // The player explores: the closing pages are revealed (once), the explored look shown.
    void ExploreAction();

    // The panel's rule without the panel: how far the forest is, 0 to 1 (each
    // task counts up to its share), and whether exploring is possible (every task
    // met at once and the Movement held reaching the discovery cost).
    struct Checkup {
        double health = 0;
        bool canExplore = false;
    };
    static Checkup Check(const Model::GameData& data);

    // How far the forest is, 0 to 1: each task counts up to its share.
    double Health() const { return health; }
    bool CanExplore() const { return canExplore; }

private:
    // The explored look: tasks, bar and button away, the result shown.
    void ShowExplored();
    // The amounts written again (the notation changed).
    void RewriteAmounts();

    Core::GameHandler* _GameHandler = nullptr;
    Core::PersistData* _PersistData = nullptr;
    Core::StoryHandler* _StoryHandler = nullptr;
    Core::SoundsManager* _SoundsManager = nullptr;
    Preferences* _Preferences = nullptr;
    double health = 0;
    bool canExplore = false;

    Engine::Subscription balances; // while enabled
    Engine::Subscription notationChanges; // while enabled
    Engine::Subscription resets;   // from the first enable on
    Engine::Subscription exploreClicks;
};

} // namespace Verdalune::UI
