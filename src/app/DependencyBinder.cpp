#include "app/DependencyBinder.h"

#include "app/Utility.h"
#include "economy/GameHandler.h"
#include "economy/GeneratorHandler.h"
#include "engine/core/GameObject.h"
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
#include "features/statistics/StatisticsKeeper.h"
#include "features/statistics/StatisticsView.h"
#include "features/story/StoryHandler.h"
#include "features/summary/SummaryController.h"
#include "features/tasks/TaskPanelController.h"
#include "features/travel/ForestHealthController.h"
#include "features/travel/TravelNeedButton.h"
#include "features/travel/TravelPanel.h"
#include "persistence/PersistData.h"
#include "ui/AlbumButton.h"
#include "ui/GainHintPool.h"
#include "ui/BuyCountButton.h"
#include "ui/ConfirmDialog.h"
#include "ui/FilterButton.h"
#include "ui/FilterPanelView.h"
#include "ui/GeneratorIncomesPanel.h"
#include "ui/GeneratorPanel.h"
#include "ui/GeneratorsListView.h"
#include "ui/LocationButton.h"
#include "ui/LocationsToggler.h"
#include "ui/MainPanelController.h"
#include "ui/hint/HintPopUp.h"
#include "ui/HintsController.h"
#include "ui/IdleIncomeDialog.h"
#include "ui/IdleIncomeManager.h"
#include "ui/KeyboardControls.h"
#include "ui/PopUpController.h"
#include "ui/Preferences.h"
#include "ui/ResourceSlot.h"
#include "ui/ResourcesPanel.h"
#include "ui/settings/SettingsView.h"
#include "ui/SettingsButton.h"
#include "ui/SoundsManager.h"
#include "ui/SpritesManager.h"

using namespace Verdalune;

template <class T>
Engine::Container::SingleBinding<T> DependencyBinder::BindFromTemplate() {
    return container().Bind<T>().FromTemplate(Utility::TemplatePathFromType<T>());
}

template <class F>
void DependencyBinder::BindFactoryFromTemplate() {
    container().BindFactory<F>().FromTemplate(Utility::TemplatePathFromType<typename F::Product>());
}

void DependencyBinder::InstallBindings() {
    BindControllers();
    BindMainPanels();
    BindAdditionalPanels();
    BindSmallElements();
    BindTemplateFactories();
}

// Single instances the game runs on, built at once unless said otherwise. The
// persistence object comes first: it loads the save when it wakes, before the
// game handler's injection reads the current forest. The hints are made when
// something first needs them. The offline-income report comes last: it looks at
// the time away the first load measured as soon as it is injected.
void DependencyBinder::BindControllers() {
    container().Bind<Core::PersistData>().FromNewComponentOn(gameObject()).NonLazy();
    container().Bind<Core::GameHandler>().FromNewComponentOn(gameObject()).NonLazy();
    container().Bind<UI::Preferences>().FromNewComponentOn(gameObject()).NonLazy();
    container().Bind<HintsController>().FromNewComponentOn(gameObject());
    BindFromTemplate<Core::SpritesManager>().UnderTransform(Root).NonLazy();
    BindFromTemplate<Core::StoryHandler>().UnderTransform(Root).NonLazy();
    BindFromTemplate<UI::TaskPanelController>().UnderTransform(Root).NonLazy();
    BindFromTemplate<UI::ResourcesPanel>().UnderTransform(Root).NonLazy();
    BindFromTemplate<UI::MainPanelController>().UnderTransform(Root).NonLazy();
    BindFromTemplate<UI::PopUpController>().UnderTransform(Root).NonLazy();
    BindFromTemplate<Controllers::ResetController>().UnderTransform(Root).NonLazy();
    BindFromTemplate<Core::SoundsManager>().UnderTransform(Root).NonLazy();
    BindFromTemplate<UI::GainHintPool>().UnderTransform(Root).NonLazy();
    container().Bind<IdleIncomeManager>().FromNewComponentOn(gameObject()).NonLazy();
    container().Bind<Core::StatisticsKeeper>().FromNewComponentOn(gameObject()).NonLazy();
    BindFromTemplate<UI::KeyboardControls>().UnderTransform(Root).NonLazy();
}

// The five main panels, from their templates, built when first injected.
void DependencyBinder::BindMainPanels() {
    BindFromTemplate<UI::GeneratorsListView>();
    BindFromTemplate<UI::WispKnowledgeList>();
    BindFromTemplate<UI::SummaryController>();
    BindFromTemplate<UI::ForestHealthController>();
    BindFromTemplate<UI::TravelPanel>();
}

// The location buttons and the category filter, from their templates, built when first injected.
void DependencyBinder::BindAdditionalPanels() {
    BindFromTemplate<UI::LocationsToggler>();
    BindFromTemplate<UI::FilterPanelView>();
}

// The buy-count, album and settings buttons, from their templates, built when first injected.
void DependencyBinder::BindSmallElements() {
    BindFromTemplate<UI::BuyCountButton>();
    BindFromTemplate<UI::AlbumButton>();
    BindFromTemplate<UI::SettingsButton>();
}

// Makers of the short-lived pieces; the caller places what they make.
void DependencyBinder::BindTemplateFactories() {
    BindFactoryFromTemplate<UI::GeneratorPanel::Factory>();
    BindFactoryFromTemplate<UI::WispKnowledgePanel::Factory>();
    BindFactoryFromTemplate<UI::ResourceSlot::Factory>();
    BindFactoryFromTemplate<UI::LocationButton::Factory>();
    BindFactoryFromTemplate<UI::FilterButton::Factory>();
    BindFactoryFromTemplate<Core::BonusWisp::Factory>();
    BindFactoryFromTemplate<UI::WispRewardWindow::Factory>();
    BindFactoryFromTemplate<UI::TravelNeedButton::Factory>();
    BindFactoryFromTemplate<UI::GeneratorIncomesPanel::Factory>();
    container().BindFactory<Core::GeneratorHandler::Factory>().FromNewObject();
    BindFactoryFromTemplate<UI::Reset::ResetView::Factory>();
    BindFactoryFromTemplate<UI::Reset::ForestPicker::Factory>();
    BindFactoryFromTemplate<UI::Reset::UpgradePicker::Factory>();
    BindFactoryFromTemplate<UI::Story::StoryAlbumView::Factory>();
    BindFactoryFromTemplate<UI::Story::AlbumPicker::Factory>();
    BindFactoryFromTemplate<UI::Story::AlbumItem::Factory>();
    BindFactoryFromTemplate<UI::IdleIncomeDialog::Factory>();
    BindFactoryFromTemplate<UI::Hint::HintPopUp::Factory>();
    BindFactoryFromTemplate<UI::Settings::SettingsView::Factory>();
    BindFactoryFromTemplate<UI::ConfirmDialog::Factory>();
    BindFactoryFromTemplate<UI::StatisticsView::Factory>();
}

void DependencyBinder::Installed() {
    UI::PopUpController& popUps = *container().Resolve<UI::PopUpController>();
    popUps.AddWindow(UI::PopUpWindows::Wisp_Reward, *container().Resolve<UI::WispRewardWindow::Factory>());
    popUps.AddWindow(UI::PopUpWindows::AlbumView, *container().Resolve<UI::Story::StoryAlbumView::Factory>());
    popUps.AddWindow(UI::PopUpWindows::Statistics, *container().Resolve<UI::StatisticsView::Factory>());

    // The progression panels join the main panel in their order: wisps, summary, forest health, travel.
    UI::MainPanelController& mainPanel = *container().Resolve<UI::MainPanelController>();
    mainPanel.JoinPanel(Model::Panels::Wisps, *container().Resolve<UI::WispKnowledgeList>());
    mainPanel.JoinPanel(Model::Panels::Summary, *container().Resolve<UI::SummaryController>(), true);
    mainPanel.JoinPanel(Model::Panels::ForestHealth, *container().Resolve<UI::ForestHealthController>(), true);
    mainPanel.JoinPanel(Model::Panels::Travel, *container().Resolve<UI::TravelPanel>());
    mainPanel.SetBonusWispSpawner(*container().Resolve<Core::BonusWisp::Factory>());

    // The migration's view covers the game as a window does: the keys move over its buttons.
    Controllers::ResetController* reset = container().Resolve<Controllers::ResetController>();
    container().Resolve<UI::KeyboardControls>()->AddCover([reset]() -> Engine::GameObject* {
        UI::Reset::ResetView* view = reset->CurrentView();
        return view && !view->gameObject().IsDestroyPending() ? &view->gameObject() : nullptr;
    });
}
