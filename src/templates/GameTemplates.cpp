#include "templates/GameTemplates.h"

#include "engine/di/TemplateRegistry.h"
#include "ui/GainHintPool.h"
#include "ui/Hint/HintPopUp.h"
#include "ui/IdleIncomeDialog.h"
#include "ui/PopUpController.h"
#include "ui/ResourceSlot.h"
#include "ui/ResourcesPanel.h"
#include "ui/Settings/SettingsView.h"
#include "ui/SettingsButton.h"
#include "ui/SoundsManager.h"
#include "ui/SpritesManager.h"

namespace Verdalune::Templates {

namespace {

template <class T>
void Add(Engine::TemplateRegistry& registry, TemplatePathRule pathOf,
         Engine::TemplateRegistry::Builder builder) {
    registry.Register(pathOf(T::TypeName), std::move(builder));
}

} // namespace

void RegisterGameTemplates(Engine::TemplateRegistry& registry, TemplatePathRule pathOf) {
    Add<Core::SpritesManager>(registry, pathOf, BuildSpritesManager);
    Add<UI::PopUpController>(registry, pathOf, BuildPopUpController);
    Add<Core::SoundsManager>(registry, pathOf, BuildSoundsManager);
    Add<UI::Hint::HintPopUp>(registry, pathOf, BuildHintPopUp);
    Add<UI::ResourcesPanel>(registry, pathOf, BuildResourcesPanel);
    Add<UI::ResourceSlot>(registry, pathOf, BuildResourceSlot);
    Add<UI::GainHintPool>(registry, pathOf, BuildGainHintPool);
    Add<UI::SettingsButton>(registry, pathOf, BuildSettingsButton);
    Add<UI::Settings::SettingsView>(registry, pathOf, BuildSettingsView);
    Add<UI::IdleIncomeDialog>(registry, pathOf, BuildIdleIncomeDialog);
}

} // namespace Verdalune::Templates
