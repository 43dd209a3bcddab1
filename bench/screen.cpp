// One frame of the whole main screen in a late Regular game: every generator
// unlocked and owned, all rows built, the resources panel open with a slot per
// balance, a gain text set off every frame (a balance that keeps changing, as
// under a player's taps) and the timers running. Drawn headless by the software
// renderer, and with a renderer that draws nothing: what is left is our own CPU
// (the frame's components, layout, walking the tree, text measuring), not the
// pixels; and in the game's window. The headless frame is also timed with one and
// two pop-up windows open over it (the settings, over the welcome-back window).
#include "BenchCommon.h"
#include "LateGame.h"
#include "app/Application.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/ui/Canvas.h"
#include "model/GameData.h"
#include "model/IdleIncomeModel.h"
#include "ui/PopUpController.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace Verdalune;
using Core::GameHandler;
using Core::PersistData;
using Model::ForestResources;

struct LateMainScreen {
    explicit LateMainScreen(bool draw, App::RendererKind renderer = App::RendererKind::Headless, bool vsync = true) {
        std::string pattern = (std::filesystem::temp_directory_path() / "verdalune-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        App::ApplicationOptions options;
        options.dataDirectory = dir;
        options.clockStart = Engine::DateTime::FromParts(2026, 3, 10, 12, 0, 0);
        options.renderer = renderer;
        options.drawEveryFrame = draw;
        options.vsync = vsync;
        options.log = [](Engine::LogLevel, std::string_view) {};
        app = std::make_unique<App::Application>(std::move(options));
        if (auto error = app->Start()) {
            startError = *error;
            return;
        }
        app->Boot();
        app->RunFrame(0);
        PersistData& persist = *app->GameContainer()->Resolve<PersistData>();
        persist.GameData = LateGame::Regular();
        persist.GameData.SeenGeneratorCategory.assign(Model::CategoryCount, true);
        game = app->GameContainer()->Resolve<GameHandler>();
        balances = &persist.GameData.Resources;
        game->RefreshGeneratorHandlers();
        game->UpdateBalances(ForestResources::None); // every slot of the resources panel
        for (int i = 0; i < 120; ++i) Frame(); // rows built, timers spread out, gain texts in flight
    }
    ~LateMainScreen() {
        if (startError.empty()) app->Quit();
        app.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    void Frame() {
        balances->Set(ForestResources::Water, balances->Get(ForestResources::Water) + 1);
        game->UpdateBalances(ForestResources::Water);
        app->RunFixedFrame();
    }

    std::filesystem::path dir;
    std::string startError;
    std::unique_ptr<App::Application> app;
    GameHandler* game = nullptr;
    Utils::ResourceDict* balances = nullptr;
};

// Opens `count` pop-up windows over the screen and lets them finish appearing.
void OpenPopUps(LateMainScreen& screen, int count) {
    auto& popUps = *screen.app->GameContainer()->Resolve<UI::PopUpController>();
    if (count >= 2) {
        IdleIncomeModel away;
        away.IdleTime = 3 * 3600;
        away.Incomes.Set(ForestResources::Water, 1.5e6);
        away.Incomes.Set(ForestResources::Leaf, 42000);
        popUps.ShowWindow(UI::PopUpWindows::IdleIncome, away);
    }
    if (count >= 1) popUps.ShowWindow(UI::PopUpWindows::Settings);
    for (int i = 0; i < 120; ++i) screen.Frame();
}

// The timed frames, out of line: `valgrind --tool=callgrind --toggle-collect='*Timed*'`
// counts their instructions only (a frame is a call of Scene::RunFrame).
[[gnu::noinline]] void TimedFrame(LateMainScreen& screen) { screen.Frame(); }
[[gnu::noinline]] void TimedFrameOwnCpu(LateMainScreen& screen, Engine::Scene& scene, Engine::NullRenderer& null) {
    screen.Frame();
    null.BeginFrame({});
    Engine::Canvas::DrawAll(scene, null);
    null.EndFrame();
}

void BM_MainScreenFrameHeadless(benchmark::State& state) {
    LateMainScreen screen(true);
    if (!screen.startError.empty()) std::abort();
    OpenPopUps(screen, static_cast<int>(state.range(0)));
    for (auto _ : state) TimedFrame(screen);
    state.counters["drawCalls"] = static_cast<double>(screen.app->Renderer()->Stats().drawCalls);
}
BENCHMARK(BM_MainScreenFrameHeadless)->DenseRange(0, 2)->ArgNames({"popUps"})->Unit(benchmark::kMillisecond);

// The same frame with layout but no pixels, then every canvas drawn to a renderer that draws nothing.
void BM_MainScreenFrameOwnCpu(benchmark::State& state) {
    LateMainScreen screen(false);
    if (!screen.startError.empty()) std::abort();
    Engine::NullRenderer null;
    Engine::Scene& scene = *screen.app->ActiveScene();
    // Warm, as the other frames are: every label laid out once already.
    TimedFrameOwnCpu(screen, scene, null);
    for (auto _ : state) TimedFrameOwnCpu(screen, scene, null);
    state.counters["drawCalls"] = static_cast<double>(null.Stats().drawCalls);
}
BENCHMARK(BM_MainScreenFrameOwnCpu)->Unit(benchmark::kMicrosecond);

// The same frame in the game's window (run under xvfb-run; skipped without a display),
// shown through the window's renderer as the player sees it: paced as a player's
// window is (vsync on), and as fast as frames come (off). The CPU column is this
// thread's own time; the driver's threads (llvmpipe's) are not in it.
// SDL_RENDER_DRIVER picks the renderer (opengl, software) to compare.
void BM_MainScreenFrameInWindow(benchmark::State& state) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if ((driver && std::string(driver) == "dummy") || !std::getenv("DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    LateMainScreen screen(true, App::RendererKind::Window, state.range(0) != 0);
    if (!screen.startError.empty()) {
        state.SkipWithError(screen.startError.c_str());
        return;
    }
    for (auto _ : state) screen.Frame();
    state.counters["drawCalls"] = static_cast<double>(screen.app->Renderer()->Stats().drawCalls);
}
BENCHMARK(BM_MainScreenFrameInWindow)->Arg(1)->Arg(0)->ArgNames({"vsync"})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
