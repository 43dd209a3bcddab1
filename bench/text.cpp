// 200 rich-text labels with inline icons: laid out from scratch, and drawn
// from the caches frame after frame (headless, and with a renderer that draws
// nothing for our own CPU).
#include "BenchCommon.h"
#include "engine/core/GameObject.h"

#include "devtools/gallery/WidgetGallery.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Scene.h"
#include "engine/render/Font.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFrame.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace Verdalune::Engine;
using namespace Verdalune::DevTools;

namespace {

// The markup for label i, the same on each call. Label 5 takes Seed_sicon (5 % 3 = 2), the figure
// 185.5k (5 * 37 = 185) and +5/s. Since 999 is 27 * 37 the figure repeats every 27 labels, and
// with the % 7 rate the whole string repeats every 189, so labels 189 to 199 repeat 0 to 10.
std::string LabelText(int i) {
    static const char* icons[] = {"Water_sicon", "Leaf_sicon", "Seed_sicon"};
    return "<size=110%><sprite=\"resources_icons\" name=\"" + std::string(icons[i % 3]) +
           "\" color=#FFFFFF><size=100%> " + std::to_string(i * 37 % 999) + ".5<b>k</b> <color=#DBA901>+" +
           std::to_string(i % 7) + "/s</color>";
}

// The default fonts, as the application opens them.
struct Fonts : FontLibrary {
    Fonts() { Init(FontConfig::Default()); }
};

struct Labels {
    // Declared before the scene, which holds a pointer to it: members are destroyed in reverse
    // order, so the scene goes first.
    AssetStore assets;
    Scene scene;
    std::vector<Text*> texts;

    // Keeps pointers to the caller's fonts, so a benchmark declares its fonts and renderer before
    // its Labels.
    Labels(FontLibrary& fonts, Renderer* renderer)
        : scene("Text", SceneServices{&fonts, &assets, nullptr, {}}) {
        WidgetGallery::RegisterIcons(assets);
        GameObject& root = scene.CreateObject<RectTransform>("Canvas");
        root.AddComponent<Canvas>();
        for (int i = 0; i < 200; ++i) {
            GameObject& o = scene.CreateObject<RectTransform>("Label", &root);
            auto& rt = static_cast<RectTransform&>(o.transform());
            rt.SetSizeDelta({260, 38});
            // Four columns 270 apart and fifty rows 38 apart: label 0 lands at (140, 1890), label
            // 199 (column 3, row 49) at (950, 28).
            rt.SetPosition({140.0f + 270.0f * static_cast<float>(i % 4), 1890.0f - 38.0f * static_cast<float>(i / 4)});
            Text& t = o.AddComponent<Text>();
            t.SetFontSize(26);
            t.SetText(LabelText(i));
            texts.push_back(&t);
        }
        AttachUi(scene, renderer);
    }
    // The step is a fixed 1/60 s and no text changes, so each frame asks for the same labels
    // again.
    void Frame() {
        Pointer::Of(scene).BeginFrame();
        scene.RunFrame(1.0f / 60);
    }
};

void BM_Layout200FromScratch(benchmark::State& state) {
    Fonts fonts;
    AssetStore assets;
    WidgetGallery::RegisterIcons(assets);
    TextStyle base;
    base.size = 26;
    TextLayoutOptions o;
    o.width = 260;
    o.height = 38;
    std::vector<std::string> markup;
    // Built ahead of the loop, so composing the strings is not timed.
    for (int i = 0; i < 200; ++i) markup.push_back(LabelText(i));
    // One iteration is all 200 layouts, so the reported time is for the set, not for one label.
    for (auto _ : state)
        for (const std::string& m : markup)
            benchmark::DoNotOptimize(LayoutRichText(m, base, o, fonts, &assets));
}
BENCHMARK(BM_Layout200FromScratch)->Unit(benchmark::kMillisecond);

void BM_Draw200CachedHeadless(benchmark::State& state) {
    Fonts fonts;
    auto renderer = SdlRenderer::CreateHeadless(540, 960, fonts);
    Labels l(fonts, renderer.get());
    // An untimed first frame takes the cost of the first layout and drawing.
    l.Frame();
    for (auto _ : state) l.Frame();
    state.counters["rasterised"] = renderer->Stats().textRasterised;
}
BENCHMARK(BM_Draw200CachedHeadless)->Unit(benchmark::kMillisecond);

void BM_Draw200CachedOwnCpu(benchmark::State& state) {
    Fonts fonts;
    NullRenderer renderer;
    Labels l(fonts, &renderer);
    l.Frame();
    for (auto _ : state) l.Frame();
}
BENCHMARK(BM_Draw200CachedOwnCpu)->Unit(benchmark::kMillisecond);

} // namespace
