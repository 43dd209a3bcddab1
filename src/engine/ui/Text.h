#pragma once
// A label with rich text (see RichText.h), laid out in its rect: wrapping,
// alignment, and the width the words take. The layout is kept until the text,
// its style or its rect changes. Fonts, inline pictures and the atlas of a
// picture that names none come from the scene's services; in a scene without
// fonts the label lays out empty (and says so once).

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

#include <optional>
#include <string>

namespace Verdalune::Engine {

class Text : public Graphic {
public:
    static constexpr std::uint32_t Kind = UiKind::Text;
    using KindOf = Text;
    Text() {
        AddKind(Kind);
        raycastTarget_ = false;
    }

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    // The size as set; it is laid out at this times the scene's text scale.
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size);
    bool bold() const { return bold_; }
    void SetBold(bool b);
    TextAlign alignment() const { return align_; }
    void SetAlignment(TextAlign a);
    TextVAlign verticalAlignment() const { return valign_; }
    void SetVerticalAlignment(TextVAlign a);
    bool wrap() const { return wrap_; }
    void SetWrap(bool w);
    void SetLineSpacing(float s);
    // Shrinks the words, down to `minScale` of the font size, when they would not fit the
    // rect (wider than it on one line, or taller when wrapped); 1 (the default) never shrinks.
    // The preferred sizes stay those of the full size. Under a text scale above 1 every
    // label gives way so, but never to less than it would take at a scale of 1.
    void SetMinScale(float minScale);
    // A glyph used as a picture (a close button's cross) keeps its size whatever the text scale.
    void SetFollowsTextScale(bool follows);
    // The fraction of the font size (times the text scale) the words are laid out at now
    // (1 unless shrunk to fit).
    float FitScale() { Layout(); return fitScale_; }
    // A rounded pill behind the words (as wide as they are, plus `padding` each
    // side; as tall as the rect), fading with them: a text that may land on other
    // texts stays readable.
    void SetBacking(Color color, float padding, float radius) { backing_ = Backing{color, padding, radius}; }

    // The layout in the current rect.
    const TextLayout& Layout();
    // The width and height the words take in the current rect (wrapped).
    float RenderedWidth();
    float RenderedHeight();
    // The width on one line and the height when wrapped at `width` (layout groups).
    float PreferredWidth();
    float PreferredHeight(float width);

    void Draw(const DrawContext& context) override;

private:
    TextLayout LayOut(const TextLayoutOptions& options);
    TextLayout LayOut(const TextLayoutOptions& options, const std::vector<RichItem>& items);
    std::vector<RichItem> Parse(float size) const;

    struct Backing {
        Color color;
        float padding, radius;
    };
    std::optional<Backing> backing_;

    void Invalidate() {
        dirty_ = true;
        preferredWidth_ = -1;
        preferredHeightFor_ = -1;
    }
    // The scene's text scale changed since the words were parsed: parsed again.
    void FollowTextScale();

    std::string text_;
    float fontSize_ = 40;
    bool bold_ = false;
    bool wrap_ = true;
    float lineSpacing_ = 1;
    float minScale_ = 1;
    float fitScale_ = 1;
    float textScale_ = 1; // the scene's, as the words were parsed with it
    bool followsTextScale_ = true;
    TextAlign align_ = TextAlign::Left;
    TextVAlign valign_ = TextVAlign::Top;

    bool dirty_ = true;
    float laidWidth_ = -1, laidHeight_ = -1;
    std::vector<RichItem> items_;
    bool itemsDirty_ = true;
    TextLayout layout_;
    float preferredWidth_ = -1;
    float preferredHeightFor_ = -1, preferredHeight_ = 0;
    bool reportedNoFonts_ = false;
};

} // namespace Verdalune::Engine
