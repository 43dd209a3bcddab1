/*
 * Turns tagged text into a flat list of words, spaces, newlines and sprites, arranges that list
 * into lines inside a rect, and draws the result. The parser keeps the open sizes and colours on
 * stacks and stamps the current style on each item, so layout knows nothing of tags. Layout first
 * breaks lines, then stacks them, and only then emits positioned runs, because vertical alignment
 * needs the total height. Finished layouts own their text but borrow bitmap pointers, so the
 * bitmaps must stay alive until the last draw.
 */
#include "engine/ui/RichText.h"

#include "engine/assets/AssetStore.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Verdalune::Engine {

namespace {

// Touches ASCII letters only, so the bytes of multi-byte UTF-8 characters pass through. The length
// stays the same, which lets ApplyTag match a prefix in the lowered copy and cut the value out of
// the original at the same offset.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Gives -1 for a character that is no hex digit; ParseColor tests for that before doing
// arithmetic.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Removes one matching pair of quotes; mixed or missing quotes leave the text as it is. The size
// check stops a single quote character from counting as both ends. The result still points into
// the caller's text.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Splits `name=value other="x y"` into attributes; false when malformed.
struct Attribute {
    // Lowercased, while the value keeps its case.
    std::string name;
    std::string value;
    // Tells `name=` (true, with an empty value) from a bare `name`.
    bool hasValue = false;
};

// Only the space character separates attributes. `sprite="icons" name=Coin` gives {sprite, icons}
// and {name, Coin}. On failure, the attributes read so far stay in `out`.
bool ParseAttributes(std::string_view body, std::vector<Attribute>& out) {
    std::size_t i = 0;
    auto skipSpace = [&] {
        while (i < body.size() && body[i] == ' ') ++i;
    };
    skipSpace();
    while (i < body.size()) {
        Attribute a;
        const std::size_t nameStart = i;
        while (i < body.size() && body[i] != '=' && body[i] != ' ') ++i;
        a.name = Lower(body.substr(nameStart, i - nameStart));
        // Reached when a token starts with '='. Spaces around the sign therefore reject the tag:
        // in `name = Coin` the space has already ended the name.
        if (a.name.empty()) return false;
        if (i < body.size() && body[i] == '=') {
            ++i;
            a.hasValue = true;
            if (i < body.size() && (body[i] == '"' || body[i] == '\'')) {
                const char q = body[i];
                // Only the same kind of quote closes the value, so spaces and the other kind may
                // appear inside.
                const std::size_t close = body.find(q, i + 1);
                if (close == std::string_view::npos) return false;
                a.value = std::string(body.substr(i + 1, close - i - 1));
                i = close + 1;
            } else {
                const std::size_t start = i;
                while (i < body.size() && body[i] != ' ') ++i;
                a.value = std::string(body.substr(start, i - start));
            }
        }
        out.push_back(std::move(a));
        skipSpace();
    }
    return true;
}

// Reads digits by hand: "12.5" goes 1, 12, then the point sets `scale` to 0.1 and the 5 adds 0.5.
// Forms such as "5." and ".5" pass; signs and exponents do not.
std::optional<float> ParseNumber(std::string_view s) {
    if (s.empty()) return std::nullopt;
    // from_chars for float is in libstdc++ 11+; keep to plain digits and one point.
    float value = 0, scale = 0;
    bool any = false;
    for (char c : s) {
        if (c >= '0' && c <= '9') {
            any = true;
            if (scale == 0) {
                value = value * 10 + static_cast<float>(c - '0');
            } else {
                value += static_cast<float>(c - '0') * scale;
                scale /= 10;
            }
        } else if (c == '.' && scale == 0) {
            scale = 0.1f;
        } else {
            return std::nullopt;
        }
        // Tested after each character, so a long string of digits gives up long before the float
        // could overflow.
        if (value > 1e6f) return std::nullopt;
    }
    // A lone "." has no digit and is no number.
    return any ? std::optional<float>(value) : std::nullopt;
}

// Limits for sizes set by a tag; the caller's base size does not pass through them.
constexpr float kMinSize = 1, kMaxSize = 400;

// Holds a reference to the base style and a view of the atlas name, so it must not outlive either
// of them.
struct Parser {
    const TextStyle& base;
    std::string_view defaultAtlas;
    std::vector<RichItem> items;
    // Open size tags, innermost last, already turned into absolute sizes. Colours work the same
    // way.
    std::vector<float> sizes;
    std::vector<std::optional<Color>> colors;
    // A count and not a flag, so an inner </b> does not end an outer <b>.
    int boldDepth = 0;

    // The innermost open tag wins, and with none open the base style shows through. A base that is
    // already bold stays bold whatever the tags say.
    TextStyle Current() const {
        TextStyle s = base;
        if (!sizes.empty()) s.size = sizes.back();
        if (!colors.empty()) s.color = colors.back();
        s.bold = base.bold || boldDepth > 0;
        return s;
    }

    // Cuts text into alternating items: "Hi  you\n" becomes the word "Hi", one space item of two
    // characters, the word "you" and a newline.
    void AddText(std::string_view text) {
        const TextStyle style = Current();
        std::size_t i = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (c == '\n') {
                RichItem item;
                item.kind = RichItem::Kind::Newline;
                item.style = style;
                items.push_back(std::move(item));
                ++i;
                continue;
            }
            // Dropped, so "\r\n" counts as one line break.
            if (c == '\r') {
                ++i;
                continue;
            }
            const bool space = c == ' ' || c == '\t';
            std::size_t j = i;
            while (j < text.size() && text[j] != '\n' && text[j] != '\r' &&
                   ((text[j] == ' ' || text[j] == '\t') == space))
                ++j;
            std::string piece(text.substr(i, j - i));
            // A tab is as wide as one space; there are no tab stops.
            if (space) std::replace(piece.begin(), piece.end(), '\t', ' ');
            // Consecutive text of one style joins the previous word.
            if (!items.empty() && items.back().kind == (space ? RichItem::Kind::Space : RichItem::Kind::Word) &&
                items.back().style.size == style.size && items.back().style.bold == style.bold &&
                SameColor(items.back().style.color, style.color)) {
                // Needed when a rejected tag has cut plain text in two: `a<x>b` arrives as `a` and
                // `<x>b` but must end up as one word.
                items.back().text += piece;
            } else {
                RichItem item;
                item.kind = space ? RichItem::Kind::Space : RichItem::Kind::Word;
                item.text = std::move(piece);
                item.style = style;
                items.push_back(std::move(item));
            }
            i = j;
        }
    }

    // Two absent colours are equal, but an absent one differs from any explicit colour, since it
    // is only filled in at drawing time.
    static bool SameColor(const std::optional<Color>& a, const std::optional<Color>& b) {
        if (a.has_value() != b.has_value()) return false;
        return !a || (a->r == b->r && a->g == b->g && a->b == b->b && a->a == b->a);
    }

    // True when the tag was understood (and applied).
    bool ApplyTag(std::string_view tag) {
        // `<>` is not a tag and stays visible.
        if (tag.empty()) return false;
        const std::string lower = Lower(tag);
        if (lower == "b") {
            ++boldDepth;
            return true;
        }
        if (lower == "/b") {
            // A closing tag with nothing open is still accepted, so it disappears from the text
            // without changing the style.
            if (boldDepth > 0) --boldDepth;
            return true;
        }
        if (lower == "/size") {
            if (!sizes.empty()) sizes.pop_back();
            return true;
        }
        if (lower == "/color") {
            if (!colors.empty()) colors.pop_back();
            return true;
        }
        if (lower == "br" || lower == "br/") {
            // Goes through AddText so that the newline carries the current style, which sets the
            // height of a line left empty.
            AddText("\n");
            return true;
        }
        if (lower.rfind("size=", 0) == 0) {
            // Quotes come off before the percent sign is looked for, so `"90%"` works while
            // `"90"%` is refused.
            std::string_view v = Unquote(std::string_view(tag).substr(5));
            const bool percent = !v.empty() && v.back() == '%';
            if (percent) v.remove_suffix(1);
            auto n = ParseNumber(v);
            if (!n) return false;
            // Percentages refer to the base size, not to the enclosing tag. With a base of 40, 90%
            // gives 36, and 50% nested inside another 50% gives 20, not 10.
            const float size = percent ? base.size * *n / 100.0f : *n;
            sizes.push_back(std::clamp(size, kMinSize, kMaxSize));
            return true;
        }
        if (lower.rfind("color=", 0) == 0) {
            // Cut from the original tag at the length of `color=`.
            auto c = ParseColor(Unquote(std::string_view(tag).substr(6)));
            if (!c) return false;
            colors.push_back(c);
            return true;
        }
        // The check on the seventh character keeps longer words such as `sprites` from matching.
        if (lower.rfind("sprite", 0) == 0 && (lower.size() == 6 || lower[6] == '=' || lower[6] == ' ')) {
            std::vector<Attribute> attrs;
            // The whole tag is parsed, so the first attribute is the word `sprite` itself and its
            // value, if given, is the atlas. The loop below therefore starts at 1.
            if (!ParseAttributes(tag, attrs) || attrs.empty()) return false;
            RichItem item;
            item.kind = RichItem::Kind::Sprite;
            item.style = Current();
            item.atlas = std::string(defaultAtlas);
            // An explicit empty atlas replaces the default too, and the check at the end then
            // rejects the tag.
            if (attrs[0].hasValue) item.atlas = attrs[0].value;
            bool named = false;
            for (std::size_t k = 1; k < attrs.size(); ++k) {
                const Attribute& a = attrs[k];
                if (a.name == "name" && a.hasValue) {
                    item.sprite = a.value;
                    named = !a.value.empty();
                } else if (a.name == "color" || a.name == "tint") {
                    // A colour that does not parse leaves the picture untinted.
                    if (a.hasValue) item.tint = ParseColor(Unquote(a.value));
                } else {
                    // One unknown attribute rejects the whole tag. The item has not been added
                    // yet, so nothing needs undoing.
                    return false;
                }
            }
            if (!named || item.atlas.empty()) return false;
            items.push_back(std::move(item));
            return true;
        }
        return false;
    }

    // Walks the markup once. `textStart` marks the first character not yet handed to AddText, and
    // `i` searches ahead for the next tag.
    void Run(std::string_view markup) {
        std::size_t textStart = 0;
        std::size_t i = 0;
        while (i < markup.size()) {
            if (markup[i] != '<') {
                ++i;
                continue;
            }
            const std::size_t close = markup.find('>', i + 1);
            const std::size_t nextOpen = markup.find('<', i + 1);
            // A tag must close before another '<' opens. In `1 < 2 <b>x</b>` the first '<' meets a
            // second one before any '>', so only `<b>` is tried as a tag.
            if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
                ++i; // a lone '<' is text
                continue;
            }
            const std::string_view tag = markup.substr(i + 1, close - i - 1);
            // Must come before ApplyTag, because this text belongs to the style in force before
            // the tag.
            AddText(markup.substr(textStart, i - textStart));
            if (ApplyTag(tag)) {
                i = close + 1;
                textStart = i;
            } else {
                // Pointing back at the '<' sends the refused tag out together with the text behind
                // it.
                textStart = i; // shown as text
                ++i;
            }
        }
        AddText(markup.substr(textStart));
    }
};

// Skips UTF-8 continuation bytes (10xxxxxx), so a two-byte character advances by 2. It moves at
// least one byte even at the end of the text, so callers have to test for the end themselves.
std::size_t NextCodepoint(std::string_view s, std::size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

// A measured piece of an item on its line. `x` counts from the start of the line; alignment is
// added when the runs are made.
struct Placed {
    // Points into the item list given to LayoutRichText, which must stay put until the runs are
    // built.
    const RichItem* item;
    std::string text; // words may be split
    float x = 0, width = 0;
    float ascent = 0, descent = 0;
    const Bitmap* bitmap = nullptr;
    // Drawn height of a sprite; `width` also includes the gap after it.
    float spriteSize = 0;
};

struct Line {
    std::vector<Placed> parts;
    float width = 0; // up to the last non-space part
    float ascent = 0, descent = 0, skip = 0;
};

// Font sizes are whole numbers, so measuring and drawing must both round here to agree. Sprites
// keep the fractional size.
int Px(float size) { return FontLibrary::ClampSize(static_cast<int>(std::lround(size))); }

} // namespace

std::optional<Color> ParseColor(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text[0] == '#') {
        std::string_view h = text.substr(1);
        // All digits are checked before `byte` and `nib` run, so those cannot meet a -1.
        for (char c : h)
            if (HexDigit(c) < 0) return std::nullopt;
        auto byte = [&](std::size_t at) { return static_cast<float>(HexDigit(h[at]) * 16 + HexDigit(h[at + 1])) / 255.0f; };
        // Multiplying by 17 doubles the digit: f is 15 * 17 = 255 and 8 is 136, or 0x88. `#f80`
        // thus equals `#ff8800`.
        auto nib = [&](std::size_t at) { return static_cast<float>(HexDigit(h[at]) * 17) / 255.0f; };
        switch (h.size()) {
        case 3: return Color{nib(0), nib(1), nib(2), 1};
        case 4: return Color{nib(0), nib(1), nib(2), nib(3)};
        case 6: return Color{byte(0), byte(2), byte(4), 1};
        case 8: return Color{byte(0), byte(2), byte(4), byte(6)};
        default: return std::nullopt;
        }
    }
    const std::string name = Lower(text);
    struct Named {
        const char* name;
        Color color;
    };
    static const Named table[] = {
        {"black", {0, 0, 0, 1}},           {"blue", {0, 0, 1, 1}},
        {"green", {0, 1, 0, 1}},           {"orange", {1, 128 / 255.0f, 0, 1}},
        {"purple", {160 / 255.0f, 32 / 255.0f, 240 / 255.0f, 1}},
        {"red", {1, 0, 0, 1}},             {"white", {1, 1, 1, 1}},
        {"yellow", {1, 1, 0, 1}},          {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const Named& n : table)
        if (name == n.name) return n.color;
    return std::nullopt;
}

// Tags left open at the end need no closing, as the stacks go away with the parser.
std::vector<RichItem> ParseRichText(std::string_view markup, const TextStyle& base, std::string_view defaultAtlas) {
    Parser p{base, defaultAtlas, {}, {}, {}, 0};
    p.Run(markup);
    // A member of a local is not moved implicitly on return, so without std::move the list would
    // be copied.
    return std::move(p.items);
}

// Follows the parser's rules: tags it refuses stay in the text, tabs become spaces and carriage
// returns vanish. The base style has no effect on the text.
std::string StripRichText(std::string_view markup) {
    std::string out;
    for (const RichItem& item : ParseRichText(markup, TextStyle{})) {
        if (item.kind == RichItem::Kind::Newline) out += '\n';
        else if (item.kind != RichItem::Kind::Sprite) out += item.text;
    }
    return out;
}

// Works in three passes: fill `lines` from the items, give each line a top from the heights above
// it, then turn parts into runs and sprites with the alignment offsets added.
TextLayout LayoutRichText(const std::vector<RichItem>& items, const TextLayoutOptions& options, FontLibrary& fonts,
                          AssetStore* assets) {
    // Without a positive width there is nothing to wrap against, and lines grow freely.
    const bool wrap = options.wrap && options.width > 0;
    const float maxWidth = options.width;

    // Starts with one line so that `lines.back()` is valid from the first item on.
    std::vector<Line> lines(1);
    float pendingSpace = 0; // spaces after the last part of the line
    // Spaces wait here until a word or sprite follows on the same line. A line break or the end of
    // the text drops them, so trailing spaces do not shift centred or right-aligned text.
    std::vector<Placed> pendingSpaces;

    auto fit = [&](Line& line, const Placed& p) {
        line.ascent = std::max(line.ascent, p.ascent);
        line.descent = std::max(line.descent, p.descent);
    };
    auto newLine = [&](const TextStyle& style) {
        Line& last = lines.back();
        // An empty line has no parts to take its height from, so it uses the font of the style
        // that ended it.
        if (last.parts.empty()) {
            FontMetrics m = fonts.Metrics(Px(style.size), style.bold);
            last.ascent = std::max(last.ascent, m.ascent);
            last.descent = std::max(last.descent, m.descent);
        }
        pendingSpaces.clear();
        pendingSpace = 0;
        // May move the vector's storage, so `last` must not be used after this.
        lines.emplace_back();
    };
    // Where the next part would start, with the waiting spaces counted.
    auto cursor = [&]() { return lines.back().width + pendingSpace; };
    // Commits the waiting spaces first, then the part, so the line's width ends at a word or
    // sprite.
    auto place = [&](Placed p) {
        Line& line = lines.back();
        for (Placed& s : pendingSpaces) {
            s.x = line.width;
            line.width += s.width;
            fit(line, s);
            line.parts.push_back(std::move(s));
        }
        pendingSpaces.clear();
        pendingSpace = 0;
        p.x = line.width;
        line.width += p.width;
        fit(line, p);
        line.parts.push_back(std::move(p));
    };

    // Takes the text separately so that a fragment of a split word can be measured in its item's
    // style.
    auto measureItem = [&](const RichItem& item, std::string_view text) {
        Placed p{&item, std::string(text)};
        const int px = Px(item.style.size);
        FontMetrics m = fonts.Metrics(px, item.style.bold);
        if (item.kind == RichItem::Kind::Sprite) {
            // At size 40 a sprite is 44 high. Its middle sits 14.4 above the baseline, so it needs
            // an ascent of 36.4 and a descent of 7.6, and a 64 by 32 bitmap takes 88 plus a gap of
            // 3.2 in width.
            const float s = item.style.size * 1.1f;
            p.bitmap = assets ? assets->GetSprite(item.atlas, item.sprite) : nullptr;
            // A picture that cannot be found keeps a square gap.
            float w = s;
            if (p.bitmap && !p.bitmap->Empty())
                w = s * static_cast<float>(p.bitmap->width) / static_cast<float>(p.bitmap->height);
            p.spriteSize = s;
            p.width = w + item.style.size * 0.08f;
            const float centre = item.style.size * 0.36f;
            p.ascent = std::max(m.ascent, s / 2 + centre);
            p.descent = std::max(m.descent, s / 2 - centre);
        } else {
            p.width = fonts.Measure(text, px, item.style.bold);
            p.ascent = m.ascent;
            p.descent = m.descent;
        }
        return p;
    };

    // Items glued together (no space between) wrap as one cluster.
    std::size_t i = 0;
    while (i < items.size()) {
        const RichItem& item = items[i];
        if (item.kind == RichItem::Kind::Newline) {
            newLine(item.style);
            ++i;
            continue;
        }
        if (item.kind == RichItem::Kind::Space) {
            Placed s = measureItem(item, item.text);
            pendingSpace += s.width;
            pendingSpaces.push_back(std::move(s));
            ++i;
            continue;
        }
        // In `foo<b>bar</b>` the two words have different styles but no space between them, so
        // they are measured together and move to the next line together.
        std::size_t end = i;
        float clusterWidth = 0;
        std::vector<Placed> cluster;
        while (end < items.size() &&
               (items[end].kind == RichItem::Kind::Word || items[end].kind == RichItem::Kind::Sprite)) {
            cluster.push_back(measureItem(items[end], items[end].text));
            clusterWidth += cluster.back().width;
            ++end;
        }
        // An empty line is not broken, as that would only leave a blank line above a cluster that
        // is too wide anyway.
        if (wrap && !lines.back().parts.empty() && cursor() + clusterWidth > maxWidth) newLine(item.style);
        for (Placed& p : cluster) {
            // Reached by clusters wider than the rect: these may break between their parts. A
            // sprite that is too wide is placed whole and sticks out.
            if (wrap && cursor() + p.width > maxWidth && !lines.back().parts.empty()) newLine(p.item->style);
            if (wrap && p.width > maxWidth && p.item->kind == RichItem::Kind::Word) {
                // A word wider than the rect breaks between characters.
                std::string_view rest = p.text;
                // Each pass either places at least one character or opens a new line, where the
                // next pass must place one, so the loop ends.
                while (!rest.empty()) {
                    // The longest run of whole characters that fits (at least one), by bisection.
                    // Few glyphs are narrower than a quarter of the size: looking no further keeps a
                    // freak unbroken string cheap (at worst its lines break a little early).
                    const std::size_t most =
                        static_cast<std::size_t>(4 * maxWidth / std::max(1.0f, p.item->style.size)) + 8;
                    // Byte offsets at which whole characters end. With a width of 200 and size 40,
                    // at most 4 * 200 / 40 + 8 = 28 are collected.
                    std::vector<std::size_t> ends;
                    for (std::size_t k = NextCodepoint(rest, 0); k <= rest.size() && ends.size() < most;
                         k = NextCodepoint(rest, k)) {
                        ends.push_back(k);
                        if (k == rest.size()) break;
                    }
                    std::size_t lo = 0, hi = ends.size() - 1; // ends[lo] always kept
                    while (lo < hi) {
                        // Rounds up, because with lo = 0 and hi = 1 rounding down would give mid =
                        // 0 and the search would not advance.
                        const std::size_t mid = (lo + hi + 1) / 2;
                        if (cursor() + fonts.Measure(rest.substr(0, ends[mid]), Px(p.item->style.size),
                                                     p.item->style.bold) <= maxWidth)
                            lo = mid;
                        else
                            hi = mid - 1;
                    }
                    const std::size_t best = ends[lo];
                    // Not even one character fits behind what is already on the line, so try again
                    // on a fresh one. On an empty line the character is placed although it sticks
                    // out.
                    if (cursor() + fonts.Measure(rest.substr(0, best), Px(p.item->style.size), p.item->style.bold) >
                            maxWidth &&
                        !lines.back().parts.empty()) {
                        newLine(p.item->style);
                        continue;
                    }
                    place(measureItem(*p.item, rest.substr(0, best)));
                    rest.remove_prefix(best);
                    // The last fragment leaves its line open, so the text that follows continues
                    // behind it.
                    if (!rest.empty()) newLine(p.item->style);
                }
            } else {
                place(std::move(p));
            }
        }
        i = end;
    }
    // Text that ends in a newline or holds only spaces still gets a last line of normal height.
    if (lines.back().parts.empty()) {
        TextStyle style = items.empty() ? TextStyle{} : items.back().style;
        if (!items.empty()) {
            FontMetrics m = fonts.Metrics(Px(style.size), style.bold);
            lines.back().ascent = std::max(lines.back().ascent, m.ascent);
            lines.back().descent = std::max(lines.back().descent, m.descent);
        }
    }

    TextLayout out;
    // `lines` holds one entry even for an empty list, which has to report no lines and no height.
    out.lines = items.empty() ? 0 : static_cast<int>(lines.size());
    float y = 0;
    std::vector<float> tops;
    for (Line& line : lines) {
        // Spacing applies to the last line as well: 30 up, 10 down and a spacing of 1.5 add 60 to
        // the height.
        line.skip = (line.ascent + line.descent) * options.lineSpacing;
        out.width = std::max(out.width, line.width);
        tops.push_back(y);
        y += line.skip;
    }
    out.height = items.empty() ? 0 : y;
    float dy = 0;
    // Negative when the text is taller than the rect: 160 in a rect of 100 gives -30, so it spills
    // evenly at both ends.
    if (options.valign == TextVAlign::Middle) dy = (options.height - out.height) / 2;
    else if (options.valign == TextVAlign::Bottom) dy = options.height - out.height;

    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float dx = 0;
        if (options.align == TextAlign::Center) dx = (options.width - line.width) / 2;
        else if (options.align == TextAlign::Right) dx = options.width - line.width;
        // All parts of a line share this baseline, so mixed sizes line up at the foot and not at
        // the top.
        const float baseline = dy + tops[l] + line.ascent;
        for (const Placed& p : line.parts) {
            if (p.item->kind == RichItem::Kind::Sprite) {
                SpriteRun s;
                s.bitmap = p.bitmap;
                // Takes off the gap added in measureItem; the factors 0.08 and 0.36 must match the
                // ones there.
                const float w = p.width - p.item->style.size * 0.08f;
                const float centre = baseline - p.item->style.size * 0.36f;
                s.rect = RectF{dx + p.x, centre - p.spriteSize / 2, w, p.spriteSize};
                if (p.item->tint) s.tint = *p.item->tint;
                out.sprites.push_back(s);
                continue;
            }
            const TextStyle& st = p.item->style;
            const int px = Px(st.size);
            // Joins neighbouring words and spaces into one run, so "Hello world" is drawn in one
            // call. The position test keeps text on either side of a sprite apart, and the test
            // against the first part stops joins across lines.
            if (!out.runs.empty() && out.runs.back().size == px && out.runs.back().bold == st.bold &&
                Parser::SameColor(out.runs.back().color, st.color) && &p != &line.parts.front() &&
                std::abs(out.runs.back().x + out.runs.back().width - (dx + p.x)) < 0.01f &&
                std::abs(out.runs.back().y + out.runs.back().ascent - baseline) < 0.01f) {
                out.runs.back().text += p.text;
                out.runs.back().width += p.width;
                continue;
            }
            TextRun r;
            r.text = p.text;
            r.size = px;
            r.bold = st.bold;
            r.color = st.color;
            r.x = dx + p.x;
            r.ascent = p.ascent;
            r.y = baseline - p.ascent;
            r.width = p.width;
            out.runs.push_back(std::move(r));
        }
    }
    // Spaces alone draw nothing.
    std::erase_if(out.runs, [](const TextRun& r) { return r.text.find_first_not_of(' ') == std::string::npos; });
    return out;
}

TextLayout LayoutRichText(std::string_view markup, const TextStyle& base, const TextLayoutOptions& options,
                          FontLibrary& fonts, AssetStore* assets, std::string_view defaultAtlas) {
    // The parsed items last only for this call, which is enough because the runs copy their text.
    return LayoutRichText(ParseRichText(markup, base, defaultAtlas), options, fonts, assets);
}

// Trailing spaces are not counted, and markup with line breaks gives the width of its widest line.
float RenderedWidth(std::string_view markup, float size, FontLibrary& fonts, AssetStore* assets,
                    std::string_view defaultAtlas) {
    TextStyle base;
    base.size = size;
    TextLayoutOptions o;
    o.wrap = false;
    return LayoutRichText(markup, base, o, fonts, assets, defaultAtlas).width;
}

void DrawTextLayout(Renderer& renderer, const TextLayout& layout, Vec2 origin, Color color, float alpha,
                    float scale) {
    // Sprites go first, so text that overlaps one is drawn on top.
    for (const SpriteRun& s : layout.sprites) {
        if (!s.bitmap) continue;
        Color tint = s.tint;
        // Pictures follow the text's opacity but not its hue.
        tint.a *= color.a * alpha;
        renderer.DrawBitmap(*s.bitmap,
                            RectF{origin.x + s.rect.x * scale, origin.y + s.rect.y * scale, s.rect.w * scale,
                                  s.rect.h * scale},
                            tint);
    }
    for (const TextRun& r : layout.runs) {
        Color c = r.color ? *r.color : color;
        // A tagged run keeps its own colour but still fades with the text: 0.5 in the tag, 0.5 in
        // `color` and an `alpha` of 0.5 give 0.125. An untagged run already has the alpha of
        // `color`.
        if (r.color) c.a *= color.a;
        c.a *= alpha;
        renderer.DrawText(r.text, r.size, r.bold, Vec2{origin.x + r.x * scale, origin.y + r.y * scale}, c, scale);
    }
}

} // namespace Verdalune::Engine
