#pragma once
// Text to and from the clipboard. The system's clipboard once a window has
// started the video system; before that, and in runs without a window, a
// clipboard of this process alone (what was copied can be pasted back).

#include <optional>
#include <string>
#include <string_view>

namespace Verdalune::Engine {

class Clipboard {
public:
    // `system`: use the window system's clipboard when there is one.
    explicit Clipboard(bool system = false) : system_(system) {}

    // The text on it; none when it holds no text.
    std::optional<std::string> Text() const;
    // False when the text could not be put there.
    bool SetText(std::string_view text);

private:
    bool UsesSystem() const;
    bool system_;
    std::optional<std::string> own_;
};

} // namespace Verdalune::Engine
