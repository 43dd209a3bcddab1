#pragma once
// The composed game on its main screen, for the tests of the main panel and the
// generator list: what a player would see and tap, by name.
//
//   Testing::MainScreen game;        // booted, nothing run yet in "GameScene"
//   game.Data().Resources.Set(Water, 10);
//   game.screen.Frames(1);           // the panels build themselves
//   game.Tap("WaterGenerator/actionButton");

#include "Screen.h"
#include "TestGame.h"
#include "economy/GameHandler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "persistence/PersistData.h"
#include "ui/GeneratorsListView.h"
#include "ui/MainPanelController.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>

namespace Verdalune::Testing {

struct MainScreen {
    explicit MainScreen(App::RendererKind renderer = App::RendererKind::None)
        : game(TestClockStart(), renderer), screen(Booted(game)) {}

    Core::PersistData& Persist() { return game.Get<Core::PersistData>(); }
    Model::GameData& Data() { return Persist().GameData; }
    Model::Generator& Generator(Model::ForestResources resource) { return *Data().FindGenerator(resource); }
    Core::GameHandler& Handler() { return game.Get<Core::GameHandler>(); }
    UI::GeneratorsListView& List() { return game.Get<UI::GeneratorsListView>(); }
    UI::MainPanelController& Main() { return game.Get<UI::MainPanelController>(); }

    // The first active object whose path ends with `path` ("WaterGenerator/actionButton").
    Engine::GameObject* Find(std::string_view path) const {
        const std::string suffix = "/" + std::string(path);
        Engine::GameObject* found = nullptr;
        const auto walk = [&](auto& self, Engine::GameObject& o) -> void {
            if (found || !o.activeInHierarchy()) return;
            const std::string full = o.Path();
            if (full == path || (full.size() > suffix.size() && full.ends_with(suffix))) {
                found = &o;
                return;
            }
            for (std::size_t i = 0; i < o.childCount(); ++i) self(self, o.GetChild(i));
        };
        Engine::Scene& scene = *game.app.ActiveScene();
        for (std::size_t i = 0; i < scene.rootCount() && !found; ++i) walk(walk, scene.GetRoot(i));
        return found;
    }
    template <class T> T& Get(std::string_view path) {
        Engine::GameObject* o = Find(path);
        if (!o) throw std::runtime_error("nothing active at " + std::string(path));
        T* c = o->GetComponent<T>();
        if (!c) throw std::runtime_error(std::string(path) + " has no such component");
        return *c;
    }
    // A tap where a player could reach it; false (and a test failure) when it cannot be tapped.
    bool Tap(std::string_view path) {
        // Nothing is drawn without a renderer: lay the screen out as a frame would.
        Engine::Canvas::LayoutAll(*game.app.ActiveScene());
        Engine::GameObject* o = Find(path);
        if (!o) {
            ADD_FAILURE() << "nothing active at " << path;
            return false;
        }
        return screen.Tap(*o).has_value();
    }
    // Scrolls a list (the generator list unless told) up, as a finger would, until
    // the object can be tapped.
    bool Reveal(std::string_view path, std::string_view listPath = "GeneratorsListView/GeneratorList") {
        Engine::Scene& scene = *game.app.ActiveScene();
        for (int tries = 0; tries < 12; ++tries) {
            Engine::Canvas::LayoutAll(scene);
            Engine::GameObject* o = Find(path);
            if (!o) return false;
            if (Engine::Canvas::FindTapPoint(*o)) return true;
            Engine::GameObject* list = Find(listPath);
            const std::optional<Engine::Vector2> from = list ? Engine::Canvas::FindTapPoint(*list) : std::nullopt;
            if (!from) return false;
            screen.Drag(*from, {0, 200});
        }
        return false;
    }
    // Whether the object exists and is active.
    bool Shows(std::string_view path) const { return Find(path) != nullptr; }
    // An object's height in canvas units.
    static float Height(const Engine::Component& c) {
        return static_cast<const Engine::RectTransform&>(c.transform()).rect().height;
    }

    TestGame game;
    Screen screen;

private:
    // The screen's pointer lives in the game scene, so the game boots first.
    static TestGame& Booted(TestGame& g) {
        g.Boot();
        return g;
    }
};

} // namespace Verdalune::Testing
