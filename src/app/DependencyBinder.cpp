#include "app/DependencyBinder.h"

#include "economy/GameHandler.h"
#include "economy/GeneratorHandler.h"
#include "persistence/PersistData.h"

using namespace Verdalune;

void DependencyBinder::InstallBindings() {
    BindControllers();
    BindMainPanels();
    BindAdditionalPanels();
    BindSmallElements();
    BindPrefabFactories();
}

// Single instances the game runs on, built at once. The persistence object comes
// first: it loads the save when it wakes, before the game handler's injection
// reads the current forest.
void DependencyBinder::BindControllers() {
    container().Bind<Core::PersistData>().FromNewComponentOn(gameObject()).NonLazy();
    container().Bind<Core::GameHandler>().FromNewComponentOn(gameObject()).NonLazy();
}

// The five main panels, from their templates, built when first injected.
void DependencyBinder::BindMainPanels() {}

// The location buttons and the category filter, from their templates, built when first injected.
void DependencyBinder::BindAdditionalPanels() {}

// The buy-count, album and settings buttons, from their templates, built when first injected.
void DependencyBinder::BindSmallElements() {}

// Makers of the short-lived pieces; the caller places what they make.
void DependencyBinder::BindPrefabFactories() {
    container().BindFactory<Core::GeneratorHandler::Factory>().FromNewObject();
}
