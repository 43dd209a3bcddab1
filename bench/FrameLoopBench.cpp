// One frame of a busy scene: every object updated, some tweening, some waiting in routines.
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"

#include <benchmark/benchmark.h>

using namespace Verdalune::Engine;

namespace {

struct Ticker : Component {
    float timer = 0.0f;
    void Update(float dt) override {
        timer += dt;
        // Subtracting the second instead of zeroing keeps the overshoot: 0.99 plus a 1/60 step
        // leaves about 0.007.
        if (timer > 1.0f) timer -= 1.0f;
    }
    // Never finishes: each wake-up only starts the next wait, so the routine stays pending
    // throughout the run.
    Routine Poll() {
        while (true) co_await WaitSeconds{1.5f};
    }
};

void BM_Frame(benchmark::State& state) {
    Scene scene;
    const int objects = static_cast<int>(state.range(0));
    GameObject& canvas = scene.CreateObject("Canvas");
    for (int i = 0; i < objects; ++i) {
        GameObject& o = scene.CreateObject("item", &canvas);
        Ticker& t = o.AddComponent<Ticker>();
        // With 100 objects, ten get a tween and five of those also a routine.
        if (i % 10 == 0)
            Tweens::Scale(o.transform(), 1.2f, 0.5f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
        if (i % 20 == 0) t.StartRoutine(t.Poll());
    }
    // One frame before timing starts, so first-frame work stays out of the measurement.
    scene.RunFrame(1 / 60.f);
    for (auto _ : state) scene.RunFrame(1 / 60.f);
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_Frame)->Arg(100)->Arg(1000)->Arg(5000);

void BM_CreateAndDestroy(benchmark::State& state) {
    Scene scene;
    // The scene is reused; each pass times eleven creations, ten tickers, the destroy call and one
    // frame.
    for (auto _ : state) {
        GameObject& panel = scene.CreateObject("panel");
        for (int i = 0; i < 10; ++i) scene.CreateObject("child", &panel).AddComponent<Ticker>();
        Component::Destroy(panel);
        scene.RunFrame(1 / 60.f);
    }
}
BENCHMARK(BM_CreateAndDestroy);

} // namespace
