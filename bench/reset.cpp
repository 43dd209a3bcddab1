// Confirming a spirit migration from a late Regular game, headless with the
// software renderer: the new forest's state built, every screen rebuilt on the
// reset announcement (rows, resource slots, tabs, story), the view gone and the
// first frame of the new forest drawn.
#include "BootedGame.h"
#include "LateGame.h"
#include "content/ForestDefinition.h"
#include "economy/GameHandler.h"
#include "features/reset/ResetController.h"
#include "persistence/PersistData.h"
#include "reset/Reset.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Verdalune;
using Model::ForestResources;
using Model::ForestType;

// Back in a late Regular game, every screen built for it, then the travel
// button pressed and the first offered forest picked.
void OpenMigrationFromLateGame(Bench::Booted& game) {
    auto& persist = game.Get<Core::PersistData>();
    Core::Reset::Confirm(game.Get<Core::GameHandler>(), Core::ForestDefinition::GetForestModelFromType(ForestType::Regular));
    Model::GameData& data = persist.GameData;
    const Model::GameData late = LateGame::Regular();
    for (Model::Generator& g : data.Generators) g.Unlocked = true;
    data.Resources = late.Resources;
    data.ResetUpgrades = late.ResetUpgrades;
    for (const ForestResources r : {ForestResources::Root, ForestResources::Leaf, ForestResources::Sapling})
        data.ResetUpgrades->PermanentGenerator[r] = 3;
    persist.PropagadeResetCompleted();
    game.app->RunFixedFrame();
    auto& controller = game.Get<Controllers::ResetController>();
    controller.ResetStarted();
    controller.ChooseForest(controller.ResetForests().front());
    game.app->RunFixedFrame();
}

void BM_ConfirmMigrationFromLateGame(benchmark::State& state) {
    Bench::Booted game(App::RendererKind::Headless);
    auto& controller = game.Get<Controllers::ResetController>();
    for (auto _ : state) {
        state.PauseTiming();
        OpenMigrationFromLateGame(game);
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
