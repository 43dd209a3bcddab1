// Confirming a spirit migration from a late Regular game, headless with the
// software renderer: the new forest's state built, every screen rebuilt on the
// reset announcement (rows, resource slots, tabs, story, the travel panels
// where they exist), the view gone and the first frame of the new forest drawn.
#include "LateGame.h"
#include "app/Application.h"
#include "content/ForestDefinition.h"
#include "economy/GameHandler.h"
#include "engine/di/Container.h"
#include "features/reset/ResetController.h"
#include "persistence/PersistData.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace Verdalune;
using Model::ForestResources;
using Model::ForestType;

struct Booted {
    Booted() {
        std::string pattern = (std::filesystem::temp_directory_path() / "verdalune-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        App::ApplicationOptions options;
        options.dataDirectory = dir;
        options.clockStart = Engine::DateTime::FromParts(2026, 3, 10, 12, 0, 0);
        options.renderer = App::RendererKind::Headless;
        options.log = [](Engine::LogLevel, std::string_view) {};
        app = std::make_unique<App::Application>(std::move(options));
        if (app->Start()) std::abort();
        app->Boot();
        app->RunFrame(0);
        app->RunFixedFrame();
    }
    ~Booted() {
        app->Quit();
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    template <class T> T& Get() { return *app->GameContainer()->Resolve<T>(); }

    // Back in a late Regular game, every screen built for it, then the travel
    // button pressed and the first offered forest picked.
    void OpenMigrationFromLateGame() {
        auto& persist = Get<Core::PersistData>();
        Get<Core::GameHandler>().ResetGame(Core::ForestDefinition::GetForestModelFromType(ForestType::Regular));
        Model::GameData& data = persist.GameData;
        const Model::GameData late = LateGame::Regular();
        for (Model::Generator& g : data.Generators) g.Unlocked = true;
        data.Resources = late.Resources;
        data.ResetUpgrades = late.ResetUpgrades;
        for (const ForestResources r : {ForestResources::Root, ForestResources::Leaf, ForestResources::Sapling})
            data.ResetUpgrades->PermanentGenerator[r] = 3;
        persist.PropagadeResetCompleted();
        app->RunFixedFrame();
        auto& controller = Get<Controllers::ResetController>();
        controller.ResetStarted();
        controller.ChooseForest(controller.ResetForests().front());
        app->RunFixedFrame();
    }

    std::filesystem::path dir;
    std::unique_ptr<App::Application> app;
};

void BM_ConfirmMigrationFromLateGame(benchmark::State& state) {
    Booted game;
    auto& controller = game.Get<Controllers::ResetController>();
    for (auto _ : state) {
        state.PauseTiming();
        game.OpenMigrationFromLateGame();
        if (!controller.CurrentView()) state.SkipWithError("no migration open");
        state.ResumeTiming();
        controller.ResetConfirmed();
        game.app->RunFixedFrame();
        benchmark::ClobberMemory();
    }
    if (controller.CurrentView()) state.SkipWithError("the migration stayed open");
}

} // namespace

BENCHMARK(BM_ConfirmMigrationFromLateGame)->Unit(benchmark::kMillisecond);
