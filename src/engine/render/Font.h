#pragma once
// The word fonts: one regular and one bold face, opened per pixel size on
// demand and kept for the run. Text is measured here in the same units it is
// drawn in, so layout and drawing agree.

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

struct _TTF_Font; // SDL_ttf's font handle

namespace Verdalune::Engine {

// Where Debian keeps the faces, best first, and the first of them that exists
// (empty when none does).
namespace FontFiles {
inline constexpr std::initializer_list<const char*> Regular = {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
                                                               "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
inline constexpr std::initializer_list<const char*> Bold = {"/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf",
                                                            "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
inline constexpr std::initializer_list<const char*> Emoji = {"/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",
                                                             "/usr/share/fonts/noto/NotoColorEmoji.ttf"};
std::string FirstExisting(std::initializer_list<const char*> candidates);
} // namespace FontFiles

struct FontConfig {
    std::string regular;
    std::string bold; // may be empty: the regular face is emboldened

    // The Debian paths (Noto Sans, else DejaVu Sans), each overridable by the
    // environment: VERDALUNE_FONT, VERDALUNE_FONT_BOLD.
    static FontConfig Default();
};

struct FontMetrics {
    float ascent = 0;   // above the baseline
    float descent = 0;  // below the baseline, positive
    float lineSkip = 0; // baseline to baseline
};

// One per application, lent to the scenes and the renderer that lay out and draw text.
class FontLibrary {
public:
    FontLibrary() = default;
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;
    ~FontLibrary();

    // Checks that the fonts open. The error text names the missing file. Without
    // it, the first use opens the default fonts.
    std::optional<std::string> Init(const FontConfig& config);
    bool Ready() const { return ready_; }
    const FontConfig& Config() const { return config_; }

    // Width of one line of UTF-8 text at a pixel size, without wrapping.
    float Measure(std::string_view utf8, int px, bool bold);
    FontMetrics Metrics(int px, bool bold);

    // The face at a size (null when no font could be opened).
    _TTF_Font* Handle(int px, bool bold);

    static int ClampSize(int px) { return px < 1 ? 1 : (px > 400 ? 400 : px); }

private:
    bool EnsureReady();
    void CloseFonts();

    FontConfig config_;
    bool ready_ = false;
    bool failed_ = false;
    bool ttfStarted_ = false; // our share of the font engine, given back when we go
    std::map<std::pair<int, bool>, _TTF_Font*> fonts_;
    std::map<std::pair<int, bool>, FontMetrics> metrics_;
    struct MeasureKey {
        std::string text;
        int px;
        bool bold;
        bool operator==(const MeasureKey&) const = default;
    };
    struct MeasureHash {
        std::size_t operator()(const MeasureKey& k) const {
            return std::hash<std::string>{}(k.text) ^ (static_cast<std::size_t>(k.px) * 2654435761u) ^ (k.bold ? 1u : 0u);
        }
    };
    std::unordered_map<MeasureKey, float, MeasureHash> widths_;
};

} // namespace Verdalune::Engine
