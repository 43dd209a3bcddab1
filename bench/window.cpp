// The widget gallery in a window (run under xvfb-run; skipped without a display):
// the whole frame, and how much of it is spent before the drawing is handed over
// (our walk and the renderer's submissions) against showing it (the driver's
// rasterising and the copy to the display). Args: vsync, a screenshot every frame
// (as `--gallery --window` takes one). SDL_RENDER_DRIVER picks the renderer
// (opengl, software) to compare.
#include "devtools/gallery/WidgetGallery.h"
#include "engine/core/Scene.h"
#include "engine/assets/AssetStore.h"
#include "engine/render/Font.h"
#include "engine/render/Window.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFrame.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace Verdalune::Engine;
using namespace Verdalune::DevTools;

namespace {

using Clock = std::chrono::steady_clock;

void BM_GalleryInWindow(benchmark::State& state) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if ((driver && std::string(driver) == "dummy") || !std::getenv("DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    const bool vsync = state.range(0) != 0, screenshot = state.range(1) != 0;
    FontLibrary fonts;
    fonts.Init(FontConfig::Default());
    std::string error;
    auto window = Window::Open("bench", 540, 960, fonts, &error, vsync);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    AssetStore assets;
    Scene scene("Bench", SceneServices{&fonts, &assets, nullptr, {}});
    AttachUi(scene, nullptr);
    GalleryHandles handles = WidgetGallery::Build(scene, 20);
    WidgetGallery::Settle(scene);
    Clock::time_point drawn;
    Bitmap last;
    UiFrameOptions frame;
    frame.afterDraw = [&](Renderer& r) {
        if (screenshot) last = r.Screenshot();
        drawn = Clock::now();
    };
    AttachUi(scene, &window->Renderer(), frame);
    int tick = 0;
    double submit = 0, show = 0;
    WindowInput input;
    for (auto _ : state) {
        input = WindowInput{};
        window->PumpEvents(input);
        ++tick;
        char buf[32];
        std::snprintf(buf, sizeof buf, "00:00:%02d.%d", (tick / 60) % 60, (tick / 6) % 10);
        handles.timer->SetText(buf);
        handles.bar->SetValue(static_cast<float>(tick % 120) / 120.0f);
        Pointer::Of(scene).BeginFrame();
        const auto start = Clock::now();
        scene.RunFrame(1.0f / 60);
        const auto end = Clock::now();
        submit += std::chrono::duration<double, std::milli>(drawn - start).count();
        show += std::chrono::duration<double, std::milli>(end - drawn).count();
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(window->Renderer().Native(), &info);
    state.SetLabel(info.name ? info.name : "?");
    state.counters["drawMs"] = submit / static_cast<double>(state.iterations());
    state.counters["showMs"] = show / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GalleryInWindow)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->ArgNames({"vsync", "screenshot"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
