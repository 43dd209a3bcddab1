/*
 * Opens fonts through SDL_ttf on demand and caches the handles, the line metrics and the measured
 * text widths. Handle, Metrics and Measure may be called without Init: the first need for a font
 * runs it with the default configuration. Metrics and Measure get their font from Handle and fall
 * back to estimates when it returns null, so layout still gets numbers. Init empties the three
 * caches, which makes font handles obtained earlier invalid.
 */
#include "engine/render/Font.h"

#include "engine/core/Log.h"

#include <SDL_ttf.h>

#include <cstdlib>
#include <filesystem>

namespace Verdalune::Engine {

namespace {

// A variable set to an empty text counts as not set.
std::string FromEnv(const char* name, std::string fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : std::move(fallback);
}

} // namespace

// The environment variables win over the candidate lists. Their paths are not checked here; Init
// finds out whether the fonts open.
FontConfig FontConfig::Default() {
    FontConfig c;
    // With none of them there, the best one is named, so the start-up error says what to install.
    const auto found = [](std::initializer_list<const char*> candidates) {
        std::string path = FontFiles::FirstExisting(candidates);
        return path.empty() ? std::string(*candidates.begin()) : path;
    };
    c.regular = FromEnv("VERDALUNE_FONT", found(FontFiles::Regular));
    c.bold = FromEnv("VERDALUNE_FONT_BOLD", found(FontFiles::Bold));
    return c;
}

std::string FontFiles::FirstExisting(std::initializer_list<const char*> candidates) {
    std::error_code ec;
    for (const char* c : candidates)
        if (std::filesystem::is_regular_file(c, ec)) return c;
    return {};
}

// Fonts must be closed while the font engine still runs, so CloseFonts comes before TTF_Quit.
FontLibrary::~FontLibrary() {
    CloseFonts();
    if (ttfStarted_) TTF_Quit();
}

// Metrics and widths go together with the fonts, because their keys hold size and weight but not
// the font file they came from.
void FontLibrary::CloseFonts() {
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    fonts_.clear();
    metrics_.clear();
    widths_.clear();
}

std::optional<std::string> FontLibrary::Init(const FontConfig& config) {
    CloseFonts();
    ready_ = false;
    failed_ = false;
    config_ = config;
    // The font engine counts its users: each library starts and stops its own share.
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            failed_ = true;
            return std::string("Cannot start the font engine: ") + TTF_GetError();
        }
        ttfStarted_ = true;
    }
    // Opens the font once only to report a bad path now; Handle opens it again at the sizes in
    // use.
    TTF_Font* probe = TTF_OpenFont(config_.regular.c_str(), 16);
    if (!probe) {
        failed_ = true;
        return "Cannot open the text font '" + config_.regular + "' (set VERDALUNE_FONT to a .ttf file): " +
               TTF_GetError();
    }
    TTF_CloseFont(probe);
    if (!config_.bold.empty()) {
        TTF_Font* bold = TTF_OpenFont(config_.bold.c_str(), 16);
        if (!bold) {
            Log::Warning("Cannot open the bold font '" + config_.bold + "'; emboldening the regular face");
            // An empty bold path is the sign for Handle to embolden the regular face, so a missing
            // bold font does not fail Init.
            config_.bold.clear();
        } else {
            TTF_CloseFont(bold);
        }
    }
    ready_ = true;
    return std::nullopt;
}

// A failed start is remembered in failed_, so later calls return at once instead of trying and
// logging again. Only a direct call of Init clears it.
bool FontLibrary::EnsureReady() {
    if (ready_) return true;
    if (failed_) return false;
    if (auto error = Init(FontConfig::Default())) {
        Log::Error(*error);
        return false;
    }
    return true;
}

// The library keeps ownership of the handle; callers must not close it. The size is clamped before
// the key is built, so sizes clamped to the same value share one font.
_TTF_Font* FontLibrary::Handle(int px, bool bold) {
    if (!EnsureReady()) return nullptr;
    px = ClampSize(px);
    auto key = std::make_pair(px, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    const bool ownBold = bold && !config_.bold.empty();
    TTF_Font* font = TTF_OpenFont((ownBold ? config_.bold : config_.regular).c_str(), px);
    if (font) {
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        if (bold && !ownBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    } else {
        Log::Error(std::string("Cannot open font at size ") + std::to_string(px) + ": " + TTF_GetError());
    }
    // A null is stored too, so a size that cannot be opened is tried and logged once until the
    // next Init.
    fonts_[key] = font;
    return font;
}

FontMetrics FontLibrary::Metrics(int px, bool bold) {
    px = ClampSize(px);
    auto key = std::make_pair(px, bold);
    auto it = metrics_.find(key);
    if (it != metrics_.end()) return it->second;
    FontMetrics m;
    if (TTF_Font* font = Handle(px, bold)) {
        m.ascent = static_cast<float>(TTF_FontAscent(font));
        // SDL_ttf gives the descent as a negative number below the baseline; the sign is turned so
        // that it is a positive height.
        m.descent = static_cast<float>(-TTF_FontDescent(font));
        m.lineSkip = static_cast<float>(TTF_FontLineSkip(font));
    } else {
        // Without a font, a size of 20 gives ascent 16, descent 4 and line skip 24.
        m = {px * 0.8f, px * 0.2f, px * 1.2f};
    }
    // Stored only after Handle has run, since its first call may go through Init, which clears
    // this map.
    metrics_[key] = m;
    return m;
}

float FontLibrary::Measure(std::string_view utf8, int px, bool bold) {
    if (utf8.empty()) return 0;
    px = ClampSize(px);
    MeasureKey key{std::string(utf8), px, bold};
    auto it = widths_.find(key);
    if (it != widths_.end()) return it->second;
    float width = 0;
    TTF_Font* font = Handle(px, bold);
    int w = 0, h = 0;
    // Measures the copy in the key, because a string_view need not end with the zero byte that
    // SDL_ttf expects.
    if (font && TTF_SizeUTF8(font, key.text.c_str(), &w, &h) == 0) {
        width = static_cast<float>(w);
    } else {
        // Counts bytes and not letters: 10 bytes at size 20 give 110.
        width = static_cast<float>(utf8.size()) * px * 0.55f; // no font: a rough estimate keeps layout sane
    }
    // Bounds the memory used by ever-changing texts. The whole cache is dropped at once, and
    // widths are measured again when next asked for.
    if (widths_.size() > 20000) widths_.clear();
    widths_.emplace(std::move(key), width);
    return width;
}

} // namespace Verdalune::Engine
