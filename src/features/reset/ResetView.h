#pragma once
// The migration's full-screen journey, over the whole game: the entry screen
// (time spent in the forest, points granted), the permanent upgrades on sale,
// the offered forests and the summary with the confirm button. The player
// moves freely between them; the way to the summary opens once a forest is
// picked. The view lives until the migration is confirmed.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "features/reset/ForestPicker.h"
#include "features/reset/UpgradePicker.h"
#include "model/UpgradeType.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace Verdalune::Engine {
class AssetStore;
class Button;
class Clock;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace Verdalune::Engine

namespace Verdalune::Core {
class GameHandler;
class PersistData;
class SoundsManager;
} // namespace Verdalune::Core

namespace Verdalune::Controllers {
class ResetController;
}

namespace Verdalune::UI {
class Preferences;
}

namespace Verdalune::UI::Reset {

class ResetView : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.Reset.ResetView";

    class Factory : public Engine::PlaceholderFactory<ResetView> {};

    static constexpr int ENTRY_SCREEN_INDEX = 0;
    static constexpr int UPGRADE_SCREEN_INDEX = 1;
    static constexpr int FOREST_SCREEN_INDEX = 2;
    static constexpr int SUMMARY_SCREEN_INDEX = 3;
    static constexpr int ScreenCount = 4;

    // Set by the template; its navigation buttons run the Show... operations.
    std::array<Engine::GameObject*, ScreenCount> _Screens{};
    Engine::Transform* _ForestPickerContent = nullptr;
    Engine::Transform* _UpgradePickerContent = nullptr;
    Engine::Button* _SummaryButton = nullptr;
    Engine::Text* _SelectedForestText = nullptr;
    Engine::Text* _ResetPointsText = nullptr;
    Engine::Text* _ChosenForestSummaryText = nullptr;
    Engine::Image* _ChosenForestSummaryImage = nullptr;
    Engine::Button* _ConfirmResetButton = nullptr;
    Engine::Text* _TimeSpentInForestText = nullptr;
    Engine::Text* _PointsAwardText = nullptr;
    // Optional: one mark per screen on the navigation, shown for the screen shown.
    std::array<Engine::GameObject*, ScreenCount> _StepMarks{};

    void Inject(Engine::Injector& in) override;
    // The first time it is shown: one card per offered forest, the three upgrade cards.
    void OnEnable() override;

    void ShowEntryScreen();
    void ShowUpgradeScreen();
    void ShowForsetScreen();
    void ShowSummaryScreen();
    void SetUpSummaryScreen(const std::string& forestName);
    void DisplayResetData();
    void DisplaySelectedForest(const std::string& forestName);
    void DeselectAllForests();
    void RefreshForestPoints();
    void RefreshAllUpgradePickers();
    void CreateUpgradePicker(Model::UpgradeType type);

    int CurrentView() const { return _CurrentView; }
    const std::vector<ForestPicker*>& ForestPickers() const { return forestPickers; }
    const std::vector<UpgradePicker*>& UpgradePickers() const { return upgradePickers; }

private:
    void ChangeSubView(int index);
    void Refresh();

    Controllers::ResetController* _ResetController = nullptr;
    Core::PersistData* _PersistData = nullptr;
    Core::GameHandler* _GameHandler = nullptr;
    Core::SoundsManager* _SoundsManager = nullptr;
    Preferences* _Preferences = nullptr;
    ForestPicker::Factory* _ForestPickerFactory = nullptr;
    UpgradePicker::Factory* _UpgradePickerFactory = nullptr;
    Engine::AssetStore* _Assets = nullptr;
    const Engine::Clock* _Clock = nullptr;
    int _CurrentView = ENTRY_SCREEN_INDEX;
    bool cardsMade = false;
    std::vector<ForestPicker*> forestPickers;
    std::vector<UpgradePicker*> upgradePickers;
    Engine::Subscription confirm;
};

} // namespace Verdalune::UI::Reset
