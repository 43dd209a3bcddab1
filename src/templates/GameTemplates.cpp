#include "templates/GameTemplates.h"

#include "app/Utility.h"
#include "engine/di/TemplateRegistry.h"
#include "ui/Hint/HintPopUp.h"
#include "ui/PopUpController.h"
#include "ui/SoundsManager.h"
#include "ui/SpritesManager.h"

namespace Verdalune::Templates {

namespace {

template <class T> void Add(Engine::TemplateRegistry& registry, Engine::TemplateRegistry::Builder builder) {
    registry.Register(Utility::PrefabPathFromType<T>(), std::move(builder));
}

} // namespace

void RegisterGameTemplates(Engine::TemplateRegistry& registry) {
    Add<Core::SpritesManager>(registry, BuildSpritesManager);
    Add<UI::PopUpController>(registry, BuildPopUpController);
    Add<Core::SoundsManager>(registry, BuildSoundsManager);
    Add<UI::Hint::HintPopUp>(registry, BuildHintPopUp);
}

} // namespace Verdalune::Templates
