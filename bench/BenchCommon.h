#pragma once
// A renderer that draws nothing: what is left of a frame's time is our own
// work (layout, walking the tree, cache look-ups), not the pixel pushing.

#include "engine/render/Renderer.h"

namespace Verdalune::Engine {

class NullRenderer final : public Renderer {
public:
    NullRenderer() { FitCanvas({540, 960}); }
    Vec2 OutputSize() const override { return {540, 960}; }
    void BeginFrame(Color) override { stats_ = RenderStats{}; }
    void EndFrame() override {}
    void FillRoundedRect(const RectF&, float, Color, Color, float) override { ++stats_.drawCalls; }
    void FillCircle(Vec2, float, Color) override { ++stats_.drawCalls; }
    void DrawBitmap(const Bitmap&, const RectF&, Color, bool, bool) override { ++stats_.drawCalls; }
    void DrawText(std::string_view, int, bool, Vec2, Color, float) override { ++stats_.drawCalls; }
    void PushClip(const RectF&) override {}
    void PopClip() override {}
    Bitmap Screenshot() override { return {}; }
    void ForgetBitmaps() override {}
};

} // namespace Verdalune::Engine
