/*
 * Fills the template registry: for each class listed, it stores a builder under a path worked out
 * from the class's type name. Control runs from RegisterGameTemplates through Add, which asks the
 * caller's path rule for the key and hands the builder over without calling it. The builders run
 * later, each on a root object that the registry supplies. The scene's own canvas, background and
 * touch effect have no entry here, since BuildGameScene makes them directly.
 */
#include "engine/di/TemplateRegistry.h"
#include "features/album/AlbumItem.h"
#include "features/album/AlbumPicker.h"
#include "features/album/StoryAlbumView.h"
#include "features/knowledge/BonusWisp.h"
#include "features/knowledge/WispKnowledgeList.h"
#include "features/knowledge/WispKnowledgePanel.h"
#include "features/knowledge/WispRewardWindow.h"
#include "features/reset/ForestPicker.h"
#include "features/reset/ResetController.h"
#include "features/reset/ResetView.h"
#include "features/reset/UpgradePicker.h"
#include "features/statistics/StatisticsView.h"
#include "features/story/StoryHandler.h"
#include "features/summary/SummaryController.h"
#include "features/tasks/TaskPanelController.h"
#include "features/travel/ForestHealthController.h"
#include "features/travel/TravelNeedButton.h"
#include "features/travel/TravelPanel.h"
#include "templates/GameTemplates.h"
#include "ui/AlbumButton.h"
#include "ui/hint/HintPopUp.h"
#include "ui/IdleIncomeDialog.h"
#include "ui/BuyCountButton.h"
#include "ui/ConfirmDialog.h"
#include "ui/FilterButton.h"
#include "ui/FilterPanelView.h"
#include "ui/GainHintPool.h"
#include "ui/GeneratorIncomesPanel.h"
#include "ui/GeneratorPanel.h"
#include "ui/GeneratorsListView.h"
#include "ui/KeyboardControls.h"
#include "ui/LocationButton.h"
#include "ui/LocationsToggler.h"
#include "ui/MainPanelController.h"
#include "ui/PopUpController.h"
#include "ui/ResourceSlot.h"
#include "ui/ResourcesPanel.h"
#include "ui/settings/SettingsView.h"
#include "ui/SettingsButton.h"
#include "ui/SoundsManager.h"
#include "ui/SpritesManager.h"

namespace Verdalune::Templates {

namespace {

// T stands in no parameter, so each call must spell it out. All the builders share one signature,
// so the compiler accepts a builder that belongs to another class; only the pairing on each line
// keeps path and component in step.
template <class T>
void Add(Engine::TemplateRegistry& registry, TemplatePathRule pathOf,
         Engine::TemplateRegistry::Builder builder) {
    // T::TypeName is the sole input to the path, so renaming a type can move its template to
    // another path. Reading it needs the full class definition, hence an include for each class.
    registry.Register(pathOf(T::TypeName), std::move(builder));
}

} // namespace

// pathOf is called once per line with no null check, so it must point to a real function.
void RegisterGameTemplates(Engine::TemplateRegistry& registry, TemplatePathRule pathOf) {
    Add<Core::SpritesManager>(registry, pathOf, BuildSpritesManager);
    Add<UI::PopUpController>(registry, pathOf, BuildPopUpController);
    Add<Core::SoundsManager>(registry, pathOf, BuildSoundsManager);
    // The bubble's size follows the text scale s: at 1.5 it is 500 + 200 * 0.5 = 600 wide and 180
    // * 2.25 * 500 / 600 = 337.5 tall.
    Add<UI::Hint::HintPopUp>(registry, pathOf, BuildHintPopUp);
    Add<UI::ResourcesPanel>(registry, pathOf, BuildResourcesPanel);
    Add<UI::ResourceSlot>(registry, pathOf, BuildResourceSlot);
    // The single hint texts have no line here: the builder gives the pool a function that makes
    // them.
    Add<UI::GainHintPool>(registry, pathOf, BuildGainHintPool);
    Add<UI::SettingsButton>(registry, pathOf, BuildSettingsButton);
    Add<UI::Settings::SettingsView>(registry, pathOf, BuildSettingsView);
    Add<UI::ConfirmDialog>(registry, pathOf, BuildConfirmDialog);
    Add<UI::KeyboardControls>(registry, pathOf, BuildKeyboardControls);
    Add<UI::StatisticsView>(registry, pathOf, BuildStatisticsView);
    Add<UI::IdleIncomeDialog>(registry, pathOf, BuildIdleIncomeDialog);
    Add<Core::StoryHandler>(registry, pathOf, BuildStoryHandler);
    Add<UI::AlbumButton>(registry, pathOf, BuildAlbumButton);
    Add<UI::Story::StoryAlbumView>(registry, pathOf, BuildStoryAlbumView);
    Add<UI::Story::AlbumPicker>(registry, pathOf, BuildAlbumPicker);
    Add<UI::Story::AlbumItem>(registry, pathOf, BuildAlbumItem);
    Add<UI::MainPanelController>(registry, pathOf, BuildMainPanelController);
    Add<UI::GeneratorsListView>(registry, pathOf, BuildGeneratorsListView);
    Add<UI::LocationsToggler>(registry, pathOf, BuildLocationsToggler);
    Add<UI::FilterPanelView>(registry, pathOf, BuildFilterPanelView);
    Add<UI::BuyCountButton>(registry, pathOf, BuildBuyCountButton);
    // The row height is set when the builder runs, from the text scale at that moment: 204 at
    // scale 1, 283 at 1.5. Price tags come from the panel's own costSlotTemplate, not from the
    // registry.
    Add<UI::GeneratorPanel>(registry, pathOf, BuildGeneratorPanel);
    Add<UI::LocationButton>(registry, pathOf, BuildLocationButton);
    Add<UI::FilterButton>(registry, pathOf, BuildFilterButton);
    // Unlike the generator row, this one takes its header height from the component's
    // DefaultHeight, whatever the text scale.
    Add<UI::GeneratorIncomesPanel>(registry, pathOf, BuildGeneratorIncomesPanel);
    Add<UI::WispKnowledgeList>(registry, pathOf, BuildWispKnowledgeList);
    Add<UI::WispKnowledgePanel>(registry, pathOf, BuildWispKnowledgePanel);
    Add<Core::BonusWisp>(registry, pathOf, BuildBonusWisp);
    Add<UI::WispRewardWindow>(registry, pathOf, BuildWispRewardWindow);
    Add<UI::TaskPanelController>(registry, pathOf, BuildTaskPanelController);
    Add<UI::SummaryController>(registry, pathOf, BuildSummaryController);
    Add<UI::ForestHealthController>(registry, pathOf, BuildForestHealthController);
    Add<UI::TravelPanel>(registry, pathOf, BuildTravelPanel);
    Add<UI::TravelNeedButton>(registry, pathOf, BuildTravelNeedButton);
    Add<Controllers::ResetController>(registry, pathOf, BuildResetController);
    Add<UI::Reset::ResetView>(registry, pathOf, BuildResetView);
    // The details start 602 from the card's left: 18 inset, 544 picture (340 * 480 / 300), 12
    // frame and 28 gap.
    Add<UI::Reset::ForestPicker>(registry, pathOf, BuildForestPicker);
    Add<UI::Reset::UpgradePicker>(registry, pathOf, BuildUpgradePicker);
}

} // namespace Verdalune::Templates
