/*
 * Turns a label's markup into items, lays them out to fit its rect and draws the result. Setters
 * only mark things stale: itemsDirty_ asks for a new parse, Invalidate for a new layout and new
 * preferred sizes. Layout does the pending work on demand, and drawing and the rendered sizes go
 * through it. The preferred sizes have caches of their own and ignore shrinking, but rely on
 * Layout to refresh the items.
 */
#include "engine/ui/Text.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Verdalune::Engine {

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    itemsDirty_ = true;
    Invalidate();
}

void Text::SetFontSize(float size) {
    if (size == fontSize_) return;
    // The size is baked into the parsed items, so a new layout alone would keep the old one.
    fontSize_ = size;
    itemsDirty_ = true;
    Invalidate();
}

void Text::SetBold(bool b) {
    if (b == bold_) return;
    bold_ = b;
    itemsDirty_ = true;
    Invalidate();
}

void Text::SetAlignment(TextAlign a) {
    if (a == align_) return;
    align_ = a;
    // Alignment, wrapping and line spacing are layout options, so the parsed items stay good.
    Invalidate();
}

void Text::SetVerticalAlignment(TextVAlign a) {
    if (a == valign_) return;
    valign_ = a;
    Invalidate();
}

void Text::SetWrap(bool w) {
    if (w == wrap_) return;
    wrap_ = w;
    Invalidate();
}

void Text::SetLineSpacing(float s) {
    if (s == lineSpacing_) return;
    lineSpacing_ = s;
    Invalidate();
}

void Text::SetMinScale(float minScale) {
    // Zero, negative and above 1 all become 1, which means no shrinking.
    minScale = minScale <= 0 ? 1 : (minScale > 1 ? 1 : minScale);
    if (minScale == minScale_) return;
    minScale_ = minScale;
    Invalidate();
}

void Text::SetFollowsTextScale(bool follows) {
    if (follows == followsTextScale_) return;
    followsTextScale_ = follows;
    FollowTextScale();
}

// The scale is read through a pointer and nothing announces a change, so Layout and the preferred
// sizes call this first. No scale, or one not above 0, counts as 1.
void Text::FollowTextScale() {
    const float* scale = followsTextScale_ ? scene().services().textScale : nullptr;
    const float now = scale && *scale > 0 ? *scale : 1.0f;
    if (now == textScale_) return;
    textScale_ = now;
    itemsDirty_ = true;
    Invalidate();
}

std::vector<RichItem> Text::Parse(float size) const {
    // The base colour stays unset, so words without a colour tag take the label's own when drawn,
    // and a new colour needs no new parse.
    TextStyle base;
    base.size = size;
    base.bold = bold_;
    return ParseRichText(text_, base, scene().services().defaultSpriteAtlas);
}

TextLayout Text::LayOut(const TextLayoutOptions& options) { return LayOut(options, items_); }

TextLayout Text::LayOut(const TextLayoutOptions& options, const std::vector<RichItem>& items) {
    const SceneServices& services = scene().services();
    if (!services.fonts) {
        // Reported once per label, and only if it has something to show. The empty layout returned
        // has no size, so it never sets off shrinking.
        if (!items_.empty() && !reportedNoFonts_) {
            reportedNoFonts_ = true;
            Log::Error("Text on " + name() + " has no fonts: its scene was given none");
        }
        return {};
    }
    return LayoutRichText(items, options, *services.fonts, services.assets);
}

const TextLayout& Text::Layout() {
    const Vector2 size = rectTransform().Size();
    FollowTextScale();
    if (itemsDirty_) {
        items_ = Parse(fontSize_ * textScale_);
        itemsDirty_ = false;
        dirty_ = true;
    }
    // The rect's size is compared on each call, so a resize is noticed without anyone calling
    // Invalidate.
    if (dirty_ || size.x != laidWidth_ || size.y != laidHeight_) {
        TextLayoutOptions o;
        o.width = size.x;
        o.height = size.y;
        o.wrap = wrap_;
        o.align = align_;
        o.valign = valign_;
        o.lineSpacing = lineSpacing_;
        // Above 1 means too big: words 400 wide in a rect of 300 give 1.33. The floor of 1 keeps
        // an empty rect from dividing by zero.
        const auto overflow = [&](const TextLayout& l) {
            return std::max(l.width / std::max(size.x, 1.0f), l.height / std::max(size.y, 1.0f));
        };
        // Laid out at `scale` of the font size; too big for its rect, smaller until it fits, or
        // as small as it may be (minScale_ of the font size). The scale it ends at.
        const auto fit = [&](float scale) {
            // items_ were parsed at textScale_; any other scale needs a parse of its own.
            layout_ = scale == textScale_ ? LayOut(o) : LayOut(o, Parse(fontSize_ * scale));
            float at = scale;
            // Wrapping changes with the size, so one correction may miss; four tries bound the
            // cost.
            for (int tries = 0; tries < 4 && overflow(layout_) > 1.001f && at > minScale_; ++tries) {
                // From scale 1, an overflow of 1.33 leads to about 0.746, or to minScale_ if that
                // is larger, which ends the loop.
                at = std::max(minScale_, at / overflow(layout_) * 0.995f);
                layout_ = LayOut(o, Parse(fontSize_ * at));
            }
            return at;
        };
        float at = fit(textScale_);
        // A larger text size that does not fit gives way, but never to less than the words
        // would have without it.
        if (textScale_ > 1 && at < textScale_) {
            // Set aside because fit(1) overwrites layout_.
            TextLayout larger = std::move(layout_);
            const float without = fit(1);
            // If the words fit at 1 and the enlarged ones ended at 1.2, the enlarged layout stays.
            // If it shrank to 0.7 where the plain size needs only 0.8, the plain one wins.
            if (at > without)
                layout_ = std::move(larger);
            else
                at = without;
        }
        // Relative to the scaled size: ending at 1.2 under a text scale of 1.5 gives 0.8.
        fitScale_ = at / textScale_;
        laidWidth_ = size.x;
        laidHeight_ = size.y;
        dirty_ = false;
    }
    return layout_;
}

float Text::RenderedWidth() { return Layout().width; }
float Text::RenderedHeight() { return Layout().height; }

float Text::PreferredWidth() {
    FollowTextScale();
    // Called for its parse: LayOut below reads items_, which must be current.
    if (itemsDirty_) Layout();
    // Negative means not measured since the last Invalidate.
    if (preferredWidth_ < 0) {
        TextLayoutOptions o;
        o.wrap = false;
        preferredWidth_ = LayOut(o).width;
    }
    return preferredWidth_;
}

float Text::PreferredHeight(float width) {
    FollowTextScale();
    if (itemsDirty_) Layout();
    // The layout at hand answers when it is at the full size.
    if (std::abs(width - laidWidth_) < 0.01f && !dirty_ && fitScale_ == 1) return layout_.height;
    // Only the last width asked for is remembered; Invalidate sets it to -1 to force a new
    // measure.
    if (std::abs(width - preferredHeightFor_) >= 0.01f) {
        // No rect height and no fitting here: the answer is the height at full size, even if the
        // label is shrunk now.
        TextLayoutOptions o;
        o.width = width;
        o.wrap = wrap_;
        o.lineSpacing = lineSpacing_;
        preferredHeight_ = LayOut(o).height;
        preferredHeightFor_ = width;
    }
    return preferredHeight_;
}

void Text::Draw(const DrawContext& context) {
    if (text_.empty()) return;
    const Color c = DrawColor(context);
    if (c.a <= 0) return;
    const TextLayout& layout = Layout();
    const RectTransform& rt = rectTransform();
    const Rect r = rt.rect();
    // Top-left of the rect in world space, then on the renderer's canvas.
    const Vector2 topLeft = rt.TransformPoint({r.x, r.y + r.height});
    const float scale = std::abs(rt.LossyScale().y);
    if (scale <= 0) return;
    if (backing_) {
        const float width = RenderedWidth();
        const float free = r.width - width;
        // Where the words start inside the rect: 100 wide in 400, centred, leaves 300 free and a
        // shift of 150.
        const float shift = align_ == TextAlign::Left ? 0 : (align_ == TextAlign::Right ? free : free / 2);
        const Rect world = rt.WorldRect();
        Color fill = backing_->color;
        // The label's alpha carries over, so the backing fades with the words.
        fill.a *= c.a;
        context.renderer->FillRoundedRect(WorldToRender(world.x + (shift - backing_->padding) * scale, world.y,
                                                        (width + 2 * backing_->padding) * scale, world.height),
                                          backing_->radius * scale, fill, fill);
    }
    // Drawn after the backing to lie on top of it. Alpha is 1 because c already holds it; passing
    // it again would fade the words twice.
    DrawTextLayout(*context.renderer, layout, WorldToRender(topLeft), Color{c.r, c.g, c.b, c.a}, 1, scale);
}

} // namespace Verdalune::Engine
