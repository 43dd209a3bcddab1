/*
 * Draws either a sprite or a panel into the graphic's rect, after the fill amount has cut its
 * width. Lengths such as corner radius, blur and outline width are multiplied by the object's
 * vertical world scale, so they grow with it. Layers go from back to front: shadow, outline, then
 * body or picture.
 */
#include "engine/ui/Image.h"

#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Verdalune::Engine {

void Image::SetNativeSize() {
    if (!sprite_ || sprite_->Empty()) return;
    rectTransform().SetSize({static_cast<float>(sprite_->width), static_cast<float>(sprite_->height)});
}

void Image::Draw(const DrawContext& context) {
    bool flipX = false, flipY = false;
    RectF r = RenderRect(&flipX, &flipY);
    if (r.Empty()) return;
    // The left edge stays put: a bar 200 wide at 0.25 is drawn 50 wide.
    if (fillAmount_ < 1) r.w *= fillAmount_;
    if (r.w <= 0) return;
    const Color c = DrawColor(context);
    if (c.a <= 0) return;
    Renderer& renderer = *context.renderer;
    const float scale = std::abs(transform().LossyScale().y);
    if (sprite_) {
        if (sprite_->Empty()) return;
        if (preserveAspect_) {
            const float aspect = static_cast<float>(sprite_->width) / static_cast<float>(sprite_->height);
            float w = r.w, h = r.w / aspect;
            // Fits by width first and by height if that is too tall. A 2:1 sprite in a 100 by 100
            // rect becomes 100 by 50, centred 25 down.
            if (h > r.h) {
                h = r.h;
                w = r.h * aspect;
            }
            r = RectF{r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
        }
        if (shadow_) {
            Color sc = shadow_->color;
            sc.a *= context.alpha;
            // The offset's y is subtracted because the renderer's y grows downwards, so a positive
            // offset raises the shadow.
            renderer.FillRoundedRect(RectF{r.x + shadow_->offset.x * scale, r.y - shadow_->offset.y * scale, r.w, r.h},
                                     cornerRadius_ * scale, sc, sc, shadow_->blur * scale);
        }
        renderer.DrawBitmap(*sprite_, r, c, flipX, flipY);
        return;
    }
    const float radius = cornerRadius_ * scale;
    if (shadow_) {
        Color sc = shadow_->color;
        sc.a *= context.alpha * stateTint_.a;
        renderer.FillRoundedRect(RectF{r.x + shadow_->offset.x * scale, r.y - shadow_->offset.y * scale, r.w, r.h},
                                 radius, sc, sc, shadow_->blur * scale);
    }
    RectF body = r;
    if (outline_ && outline_->width > 0) {
        Color oc{outline_->color.r * stateTint_.r, outline_->color.g * stateTint_.g, outline_->color.b * stateTint_.b,
                 outline_->color.a * stateTint_.a * context.alpha};
        // The outline is a full shape with the inset body painted over it, so its colour shows
        // through a translucent body.
        renderer.FillRoundedRect(r, radius, oc, oc, 1.5f);
        const float w = outline_->width * scale;
        body = RectF{r.x + w, r.y + w, std::max(0.0f, r.w - 2 * w), std::max(0.0f, r.h - 2 * w)};
    }
    Color bottom = c;
    if (gradientBottom_) {
        bottom = Color{gradientBottom_->r * stateTint_.r, gradientBottom_->g * stateTint_.g,
                       gradientBottom_->b * stateTint_.b, gradientBottom_->a * stateTint_.a * context.alpha};
    }
    // Keeps the inner corner concentric with the outer: at scale 1, radius 12 and outline width 3
    // give 9.
    const float inner = outline_ ? std::max(0.0f, radius - outline_->width * scale) : radius;
    renderer.FillRoundedRect(body, inner, c, bottom, radius > 0 ? 1.5f : 0.0f);
}

} // namespace Verdalune::Engine
