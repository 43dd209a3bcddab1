#pragma once
// The game's templates, each built by its own file
// (<Class>Template.cpp) and registered under its class's template path, and the
// game scene's own objects.
//
//   Templates::RegisterGameTemplates(registry, Utility::TemplatePathFromTypeName);
//
// A new template: write Build<Class> in templates/<Class>Template.cpp, declare it
// below and add its line to RegisterGameTemplates. The template test
// (tests/templates) then wants a row for it.

#include <string>
#include <string_view>

namespace Verdalune::Engine {
class Canvas;
class GameObject;
class Scene;
class TemplateRegistry;
class Transform;
} // namespace Verdalune::Engine

namespace Verdalune::UI {
class TouchHandler;
}

namespace Verdalune::Templates {

// The template path of a class, from its full type name (the composition root's rule).
using TemplatePathRule = std::string (*)(std::string_view fullTypeName);

// Every template of the game, each under the path of the class it builds.
void RegisterGameTemplates(Engine::TemplateRegistry& registry, TemplatePathRule pathOf);

// What "GameScene" holds besides the bound objects: one canvas over the whole
// screen with the forest background, the transform the controllers are placed
// under (`Root`, drawn above the background), and the touch effect above them all.
struct GameSceneObjects {
    Engine::Canvas& canvas;
    Engine::Transform& root;
    UI::TouchHandler& touch;
};
GameSceneObjects BuildGameScene(Engine::Scene& scene);

// The builders; each fills the root object the registry made for it.
void BuildSpritesManager(Engine::GameObject& root);
void BuildPopUpController(Engine::GameObject& root);
void BuildSoundsManager(Engine::GameObject& root);
void BuildHintPopUp(Engine::GameObject& root);
void BuildResourcesPanel(Engine::GameObject& root);
void BuildResourceSlot(Engine::GameObject& root);
void BuildGainHintPool(Engine::GameObject& root);
void BuildSettingsButton(Engine::GameObject& root);
void BuildSettingsView(Engine::GameObject& root);
void BuildConfirmDialog(Engine::GameObject& root);
void BuildKeyboardControls(Engine::GameObject& root);
void BuildStatisticsView(Engine::GameObject& root);
void BuildIdleIncomeDialog(Engine::GameObject& root);
void BuildStoryHandler(Engine::GameObject& root);
void BuildAlbumButton(Engine::GameObject& root);
void BuildStoryAlbumView(Engine::GameObject& root);
void BuildAlbumPicker(Engine::GameObject& root);
void BuildAlbumItem(Engine::GameObject& root);
void BuildMainPanelController(Engine::GameObject& root);
void BuildGeneratorsListView(Engine::GameObject& root);
void BuildLocationsToggler(Engine::GameObject& root);
void BuildFilterPanelView(Engine::GameObject& root);
void BuildBuyCountButton(Engine::GameObject& root);
void BuildGeneratorPanel(Engine::GameObject& root);
void BuildLocationButton(Engine::GameObject& root);
void BuildFilterButton(Engine::GameObject& root);
void BuildGeneratorIncomesPanel(Engine::GameObject& root);
void BuildWispKnowledgeList(Engine::GameObject& root);
void BuildWispKnowledgePanel(Engine::GameObject& root);
void BuildBonusWisp(Engine::GameObject& root);
void BuildWispRewardWindow(Engine::GameObject& root);
void BuildTaskPanelController(Engine::GameObject& root);
void BuildSummaryController(Engine::GameObject& root);
void BuildForestHealthController(Engine::GameObject& root);
void BuildTravelPanel(Engine::GameObject& root);
void BuildTravelNeedButton(Engine::GameObject& root);
void BuildResetController(Engine::GameObject& root);
void BuildResetView(Engine::GameObject& root);
void BuildForestPicker(Engine::GameObject& root);
void BuildUpgradePicker(Engine::GameObject& root);

} // namespace Verdalune::Templates
