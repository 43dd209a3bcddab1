// Feeds arbitrary markup to the rich-text parser and layout, in a rect whose
// width, alignment and base size come from the first bytes, with real fonts and
// inline pictures of odd shapes. Nothing may crash, and every laid-out and
// drawn number must be finite.
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RichText.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using namespace Verdalune::Engine;

bool Finite(float v) { return std::isfinite(v); }

// Checks every call it is given, draws nothing.
class CheckingRenderer final : public Renderer {
public:
    Vec2 OutputSize() const override { return {540, 960}; }
    void BeginFrame(Color) override {}
    void EndFrame() override {}
    void FillRoundedRect(const RectF&, float, Color, Color, float) override {}
    void FillCircle(Vec2, float, Color) override {}
    void DrawBitmap(const Bitmap&, const RectF& rect, Color, bool, bool) override {
        if (!Finite(rect.x) || !Finite(rect.y) || !Finite(rect.w) || !Finite(rect.h)) std::abort();
    }
    void DrawText(std::string_view utf8, int size, bool, Vec2 topLeft, Color, float) override {
        if (utf8.empty() || size < 1 || !Finite(topLeft.x) || !Finite(topLeft.y)) std::abort();
    }
    void PushClip(const RectF&) override {}
    void PopClip() override {}
    Bitmap Screenshot() override { return {}; }
    void ForgetBitmaps() override {}
};

AssetStore& Pictures() {
    static AssetStore store = [] {
        AssetStore s;
        s.RegisterSprite("resources_icons", "Water_sicon", [] { return Bitmap(64, 64, Rgba{0, 0, 255, 255}); });
        s.RegisterSprite("resources_icons", "Tall", [] { return Bitmap(1, 900, Rgba{0, 255, 0, 255}); });
        s.RegisterSprite("resources_icons", "Empty", [] { return Bitmap(); });
        return s;
    }();
    return store;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FontLibrary fonts;
    static const bool ready = [] {
        Log::SetSink([](LogLevel, std::string_view) {});
        return !fonts.Init(FontConfig::Default()).has_value();
    }();
    if (!ready || size < 3) return 0;
    TextStyle base;
    base.size = static_cast<float>(1 + data[0] % 120);
    base.bold = data[1] & 1;
    TextLayoutOptions o;
    o.width = static_cast<float>((data[1] >> 1) * 9); // 0 (no wrapping) to 1143
    o.height = 300;
    o.align = static_cast<TextAlign>(data[2] % 3);
    o.valign = static_cast<TextVAlign>((data[2] / 3) % 3);
    o.wrap = (data[2] / 9) % 2 == 0;
    const std::string_view markup(reinterpret_cast<const char*>(data + 3), size - 3);

    // Pictures without an atlas are looked up where the game's icons are.
    const TextLayout l = LayoutRichText(markup, base, o, fonts, &Pictures(), "resources_icons");
    if (!Finite(l.width) || !Finite(l.height) || l.width < 0 || l.height < 0 || l.lines < 0) std::abort();
    if (l.lines == 0 && (!l.runs.empty() || !l.sprites.empty())) std::abort();
    for (const TextRun& r : l.runs)
        if (r.text.empty() || !Finite(r.x) || !Finite(r.y) || !Finite(r.width) || r.width < 0) std::abort();
    for (const SpriteRun& s : l.sprites)
        if (!Finite(s.rect.x) || !Finite(s.rect.y) || !Finite(s.rect.w) || !Finite(s.rect.h)) std::abort();
    CheckingRenderer renderer;
    DrawTextLayout(renderer, l, {10, 20}, Color{1, 1, 1, 1}, 0.5f, 1.25f);
    (void)StripRichText(markup);
    return 0;
}
