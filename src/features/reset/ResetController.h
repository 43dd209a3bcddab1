#pragma once
// The spirit migration's screens, from the main screen's side: it starts a
// migration when the travel button is pressed (points granted, forests and
// offers drawn), keeps the reset view open above the game until the player
// confirms a forest, and reopens the view after a restart while a migration
// is still open. Nothing here cancels a migration once it has started.

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "features/reset/ResetView.h"
#include "model/ForestModel.h"
#include "model/GameData.h"
#include "model/UpgradeType.h"

#include <optional>
#include <string_view>
#include <vector>

namespace Verdalune::Core {
class GameHandler;
class PersistData;
class SoundsManager;
} // namespace Verdalune::Core

namespace Verdalune::Controllers {

class ResetController : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.Controllers.ResetController";

    void Inject(Engine::Injector& in) override;
    // Reopens the view of a migration left open (a restart in the middle of one).
    void OnEnable() override;
    // The scene has all its pieces now: the open view goes back in front of them.
    void Start() override;

    // The travel button: starts the migration and shows the view. While one is
    // open already it only shows it again: the points are granted once.
    void ResetStarted();
    // The forest the player picked; it replaces an earlier pick.
    void ChooseForest(const Model::ForestModel& forest);
    // Fills the summary screen with the picked forest.
    void SetUpSummary();
    // Moves to the picked forest (nothing before one is picked).
    void ResetConfirmed();
    bool CanBuyGenerator() const;
    bool CanBuyBoost() const;
    bool CanBuyDetail() const;
    // Buys the current offer of that kind while the points cover its price.
    void BuyResetUpgrade(Model::UpgradeType type);
    // Whether the points cover the current offer of that kind.
    static bool CanBuy(const Model::GameData& data, Model::UpgradeType type);
    // Every card and the points label, after a purchase.
    void RefreshUpgradePickers();

    bool isPlayerReady() const { return _ChosenForest.has_value(); }
    const std::vector<Model::ForestModel>& ResetForests() const;
    int ResetForestCount() const { return static_cast<int>(ResetForests().size()); }
    // The open view, or null.
    UI::Reset::ResetView* CurrentView() const { return _CurrentView; }
    const std::optional<Model::ForestModel>& ChosenForest() const { return _ChosenForest; }

private:
    void NewReset();
    void ShowResetView();
    bool CanBuy(Model::UpgradeType type) const;

    Core::PersistData* _PersistData = nullptr;
    Core::GameHandler* _GameHandler = nullptr;
    UI::Reset::ResetView::Factory* _ResetViewFactory = nullptr;
    Core::SoundsManager* _SoundsManager = nullptr;
    UI::Reset::ResetView* _CurrentView = nullptr;
    std::optional<Model::ForestModel> _ChosenForest;
};

} // namespace Verdalune::Controllers
