// The widget gallery frame (a 20-row scrolled list among every widget):
// headless with the software renderer, in a window where there is a display,
// and with a renderer that draws nothing (our own CPU per frame).
#include "BenchCommon.h"

#include "devtools/gallery/WidgetGallery.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Scene.h"
#include "engine/render/Font.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFrame.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using namespace Verdalune::Engine;
using namespace Verdalune::DevTools;

namespace {

struct GalleryScene {
    AssetStore assets;
    Scene scene;
    GalleryHandles handles;
    int tick = 0;

    GalleryScene(FontLibrary& fonts, Renderer* renderer)
        : scene("Bench", SceneServices{&fonts, &assets, nullptr, {}}) {
        AttachUi(scene, nullptr);
        handles = WidgetGallery::Build(scene, 20);
        WidgetGallery::Settle(scene);
        AttachUi(scene, renderer);
    }

    // What changes on an idle screen: a timer text (ten steps a second) and a bar.
    void Frame(bool changeTimersAndBars) {
        if (changeTimersAndBars) {
            ++tick;
            char buf[32];
            std::snprintf(buf, sizeof buf, "00:00:%02d.%d", (tick / 60) % 60, (tick / 6) % 10);
            handles.timer->SetText(buf);
            handles.bar->SetValue(static_cast<float>(tick % 120) / 120.0f);
        }
        Pointer::Of(scene).BeginFrame();
        scene.RunFrame(1.0f / 60);
    }
};

// The default fonts, as the application opens them.
struct Fonts : FontLibrary {
    Fonts() { Init(FontConfig::Default()); }
};

void BM_GalleryHeadless(benchmark::State& state) {
    Fonts fonts;
    auto renderer = SdlRenderer::CreateHeadless(540, 960, fonts);
    GalleryScene g(fonts, renderer.get());
    g.Frame(false);
    for (auto _ : state) g.Frame(state.range(0) != 0);
    state.counters["drawCalls"] = renderer->Stats().drawCalls;
}
BENCHMARK(BM_GalleryHeadless)->Arg(0)->Arg(1)->ArgNames({"timersAndBars"})->Unit(benchmark::kMillisecond);

void BM_GalleryOwnCpu(benchmark::State& state) {
    Fonts fonts;
    NullRenderer renderer;
    GalleryScene g(fonts, &renderer);
    g.Frame(false);
    for (auto _ : state) g.Frame(state.range(0) != 0);
}
BENCHMARK(BM_GalleryOwnCpu)->Arg(0)->Arg(1)->ArgNames({"timersAndBars"})->Unit(benchmark::kMicrosecond);

void BM_GalleryWindow(benchmark::State& state) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if ((driver && std::string(driver) == "dummy") || !std::getenv("DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    std::string error;
    Fonts fonts;
    auto window = Window::Open("bench", 540, 960, fonts, &error, false);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    GalleryScene g(fonts, &window->Renderer());
    WindowInput input;
    g.Frame(false);
    for (auto _ : state) {
        input = WindowInput{};
        window->PumpEvents(input);
        g.Frame(true);
    }
}
BENCHMARK(BM_GalleryWindow)->Unit(benchmark::kMillisecond);

} // namespace
