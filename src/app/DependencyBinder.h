#pragma once
// The composition root of "GameScene": every binding of the game's objects, one
// line each, grouped and ordered as the game builds them. The application binds
// its platform services (clock, data directory, settings store, asset store)
// before it installs these.

#include "engine/di/Container.h"

#include <string_view>

class DependencyBinder : public Verdalune::Engine::Installer {
public:
    static constexpr std::string_view TypeName = "DependencyBinder";

    // Where the controllers built from templates are placed.
    Verdalune::Engine::Transform* Root = nullptr;

    void InstallBindings() override;
    // The pop-up windows of the progression features join the pop-up controller,
    // their main panels the main panel.
    void Installed() override;

private:
    // A single instance built from its class's template.
    template <class T>
    Verdalune::Engine::Container::SingleBinding<T> BindFromTemplate();
    // A factory building its product from the product's template.
    template <class F>
    void BindFactoryFromTemplate();

    void BindControllers();
    void BindMainPanels();
    void BindAdditionalPanels();
    void BindSmallElements();
    void BindTemplateFactories();
};
