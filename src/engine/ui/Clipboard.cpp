/*
 * Each call chooses between SDL's clipboard and the private one afresh, so text kept privately is
 * not carried over when the video system starts.
 */
#include "engine/ui/Clipboard.h"

#include <SDL.h>

namespace Verdalune::Engine {

bool Clipboard::UsesSystem() const { return system_ && SDL_WasInit(SDL_INIT_VIDEO) != 0; }

std::optional<std::string> Clipboard::Text() const {
    if (!UsesSystem()) return own_;
    if (!SDL_HasClipboardText()) return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (!text) return std::nullopt;
    std::string out = text;
    SDL_free(text);
    // SDL reports failure as an empty string, so that counts as no text.
    if (out.empty()) return std::nullopt;
    return out;
}

bool Clipboard::SetText(std::string_view text) {
    if (!UsesSystem()) {
        own_ = std::string(text);
        return true;
    }
    return SDL_SetClipboardText(std::string(text).c_str()) == 0;
}

} // namespace Verdalune::Engine
