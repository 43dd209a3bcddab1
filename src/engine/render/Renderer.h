#pragma once
// What the interface draws with. Callers speak in canvas units (a 1080x1920
// portrait reference canvas); the renderer scales the canvas to its output,
// keeping the aspect, and draws text at the output's own pixel size so words
// stay crisp at any window size.

#include "engine/assets/Bitmap.h"
#include "engine/core/Color.h"
#include "engine/render/Geometry.h"

#include <cstdint>
#include <string_view>

namespace Verdalune::Engine {

struct RenderStats {
    int drawCalls = 0;
    int textRasterised = 0;    // text textures made this frame
    int bitmapsUploaded = 0;   // picture textures made this frame
    int cachedTexts = 0;
    int cachedBitmaps = 0;
};

class Renderer {
public:
    static constexpr Vec2 ReferenceCanvas{1080, 1920};

    virtual ~Renderer() = default;

    // Output size in pixels.
    virtual Vec2 OutputSize() const = 0;
    // Canvas to output: pixel = offset + canvas * scale.
    float Scale() const { return scale_; }
    Vec2 Offset() const { return offset_; }
    Vec2 ToCanvas(Vec2 pixel) const { return {(pixel.x - offset_.x) / scale_, (pixel.y - offset_.y) / scale_}; }
    Vec2 ToPixels(Vec2 canvas) const { return {offset_.x + canvas.x * scale_, offset_.y + canvas.y * scale_}; }

    // Clears the whole output (letterbox included).
    virtual void BeginFrame(Color background) = 0;
    virtual void EndFrame() = 0;

    // A rounded rectangle, vertically graded from top to bottom, its edge
    // softened over `feather` canvas units (a large feather makes a shadow).
    virtual void FillRoundedRect(const RectF& rect, float radius, Color top, Color bottom, float feather = 1.5f) = 0;
    void FillRect(const RectF& rect, Color color) { FillRoundedRect(rect, 0, color, color, 0); }
    // A round, soft-edged dot (particles, glows).
    virtual void FillCircle(Vec2 centre, float radius, Color color) = 0;
    // A picture stretched into rect, multiplied by tint, optionally mirrored.
    virtual void DrawBitmap(const Bitmap& bitmap, const RectF& rect, Color tint, bool flipX = false,
                            bool flipY = false) = 0;
    // One line of text, top-left at `topLeft`, `size` in canvas units. A stretch
    // other than 1 (a scale animation) scales the cached picture of the words
    // instead of making a new one.
    virtual void DrawText(std::string_view utf8, int size, bool bold, Vec2 topLeft, Color color,
                          float stretch = 1) = 0;

    // Clipping nests: each push intersects with the one before.
    virtual void PushClip(const RectF& rect) = 0;
    virtual void PopClip() = 0;

    // The current frame as a picture (after the frame's drawing).
    virtual Bitmap Screenshot() = 0;

    // Textures of pictures are cached by address: call this when pictures were rebuilt.
    virtual void ForgetBitmaps() = 0;

    const RenderStats& Stats() const { return stats_; }

protected:
    void FitCanvas(Vec2 output) {
        scale_ = std::min(output.x / ReferenceCanvas.x, output.y / ReferenceCanvas.y);
        if (scale_ <= 0) scale_ = 1;
        offset_ = {(output.x - ReferenceCanvas.x * scale_) / 2, (output.y - ReferenceCanvas.y * scale_) / 2};
    }

    float scale_ = 1;
    Vec2 offset_{};
    RenderStats stats_;
};

} // namespace Verdalune::Engine
