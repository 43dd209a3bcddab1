// One frame of every generator timer of a late Regular game, with a listener
// on balance changes as the screens have: the handlers' updates alone, and the
// scene's whole frame with the handlers as its components.
#include "LateGame.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"

#include <benchmark/benchmark.h>

namespace {

using Verdalune::Core::GameHandler;
using Verdalune::Core::GeneratorHandler;
using R = Verdalune::Model::ForestResources;

struct Composed {
    explicit Composed(float jobLength = 0.0f) : container(scene, templates) {
        persist.GameData = LateGame::Regular();
        if (jobLength > 0.0f)
            for (auto& g : persist.GameData.Generators)
                g.TimerInSeconds = jobLength;
        auto& installer = scene.CreateObject("Installer");
        container.BindInstance(persist);
        container.Bind<GameHandler>().FromNewComponentOn(installer).NonLazy();
        container.BindFactory<GeneratorHandler::Factory>().FromNewObject();
        container.ResolveEagers();
        game = container.Resolve<GameHandler>();
        counting = GameHandler::OnUpdateBalance.Subscribe([this](R) { ++updates; });
        for (int i = 0; i < 120; ++i)
            scene.RunFrame(Dt); // every timer running, jobs spread out
        updates = 0;
    }
    Composed(const Composed&) = delete;
    Composed& operator=(const Composed&) = delete;

    static constexpr float Dt = 1.0f / 60.0f;
    Verdalune::Core::PersistData persist;
    Verdalune::Engine::Scene scene;
    Verdalune::Engine::TemplateRegistry templates;
    Verdalune::Engine::Container container;
    GameHandler* game = nullptr;
    std::uint64_t updates = 0;
    Verdalune::Engine::Subscription counting;
};

void BM_GeneratorHandlersFrame(benchmark::State& state) {
    Composed c;
    const auto& handlers = c.game->GeneratorHandlerList();
    for (auto _ : state) {
        for (GeneratorHandler* h : handlers)
            h->Update(Composed::Dt);
        benchmark::ClobberMemory();
    }
    state.counters["handlers"] = static_cast<double>(handlers.size());
    state.counters["updates_per_frame"] =
        benchmark::Counter(static_cast<double>(c.updates), benchmark::Counter::kAvgIterations);
}

// Jobs shorter than a frame: every timer finishes a job every other frame
// (a finished timer restarts on the next one), so half of them credit each frame.
void BM_GeneratorHandlersFrameJobsFinishing(benchmark::State& state) {
    Composed c(Composed::Dt / 2);
    const auto& handlers = c.game->GeneratorHandlerList();
    for (auto _ : state) {
        for (GeneratorHandler* h : handlers)
            h->Update(Composed::Dt);
        benchmark::ClobberMemory();
    }
    state.counters["updates_per_frame"] =
        benchmark::Counter(static_cast<double>(c.updates), benchmark::Counter::kAvgIterations);
}

void BM_SceneFrameOfTimers(benchmark::State& state) {
    Composed c;
    for (auto _ : state)
        c.scene.RunFrame(Composed::Dt);
    state.counters["handlers"] = static_cast<double>(c.game->GeneratorHandlerList().size());
}

} // namespace

BENCHMARK(BM_GeneratorHandlersFrame)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_GeneratorHandlersFrameJobsFinishing)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_SceneFrameOfTimers)->Unit(benchmark::kNanosecond);
