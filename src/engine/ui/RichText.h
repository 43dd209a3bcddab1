#pragma once
// Rich text: parsing the markup the game writes and laying it out in a rect.
//
// Tags: <size=90%> (of the base size) or <size=40> (units) ... </size>,
// <color=#RRGGBB>, #RGB, #RRGGBBAA, <color="green"> or <color=green> ... </color>,
// <b> ... </b>, <br>, and inline pictures
// <sprite="atlas" name="Sprite" color=#FFFFFF> (atlas and colour optional; a
// picture without an atlas is looked up in the default atlas the caller gives).
// Anything else that looks like a tag is shown as it stands.

#include "engine/assets/Bitmap.h"
#include "engine/core/Color.h"
#include "engine/render/Geometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Verdalune::Engine {

class AssetStore;
class FontLibrary;
class Renderer;

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct TextStyle {
    float size = 40;             // canvas units
    bool bold = false;
    std::optional<Color> color;  // none: the text's own colour
};

// One piece of the markup, before layout.
struct RichItem {
    enum class Kind { Word, Space, Newline, Sprite };
    Kind kind = Kind::Word;
    std::string text; // word or space characters
    TextStyle style;
    // Sprites
    std::string atlas, sprite;
    std::optional<Color> tint;
};

std::vector<RichItem> ParseRichText(std::string_view markup, const TextStyle& base,
                                    std::string_view defaultAtlas = {});

// The markup without its tags (sprites dropped), for logs and tests.
std::string StripRichText(std::string_view markup);

// A colour text: "#RGB", "#RRGGBB", "#RRGGBBAA" or a name (black, blue, green,
// orange, purple, red, white, yellow, grey).
std::optional<Color> ParseColor(std::string_view text);

struct TextRun {
    std::string text;
    int size = 0; // whole canvas units
    bool bold = false;
    std::optional<Color> color;
    float x = 0, y = 0; // top-left of the run's line box part, relative to the rect
    float width = 0;
    float ascent = 0; // baseline = y + ascent
};

struct SpriteRun {
    const Bitmap* bitmap = nullptr; // null: missing, left as a gap
    RectF rect;                     // relative to the rect
    Color tint{1, 1, 1, 1};
};

struct TextLayout {
    std::vector<TextRun> runs;
    std::vector<SpriteRun> sprites;
    float width = 0;  // the widest line
    float height = 0; // all lines
    int lines = 0;
};

struct TextLayoutOptions {
    float width = 0;  // rect width, for wrapping and alignment
    float height = 0; // rect height, for vertical alignment
    bool wrap = true;
    TextAlign align = TextAlign::Left;
    TextVAlign valign = TextVAlign::Top;
    float lineSpacing = 1.0f;
};

// Words are measured with `fonts`; assets may be null (every sprite becomes a gap).
TextLayout LayoutRichText(const std::vector<RichItem>& items, const TextLayoutOptions& options, FontLibrary& fonts,
                          AssetStore* assets);
TextLayout LayoutRichText(std::string_view markup, const TextStyle& base, const TextLayoutOptions& options,
                          FontLibrary& fonts, AssetStore* assets, std::string_view defaultAtlas = {});

// The width the text takes on one line (no wrapping), in canvas units.
float RenderedWidth(std::string_view markup, float size, FontLibrary& fonts, AssetStore* assets = nullptr,
                    std::string_view defaultAtlas = {});

// Draws a layout with its rect's top-left at origin. Runs without a colour tag
// take `color`; everything is multiplied by `alpha`.
// `scale` multiplies the whole layout around origin (scale animations).
void DrawTextLayout(Renderer& renderer, const TextLayout& layout, Vec2 origin, Color color, float alpha = 1,
                    float scale = 1);

} // namespace Verdalune::Engine
