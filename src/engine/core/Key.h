#pragma once
// The keys the game has a use for, and a key pressed or let go, as the window
// reports them and the keyboard of a scene hands them on.

#include <array>
#include <optional>
#include <string_view>

namespace Verdalune::Engine {

enum class Key { Space, W, B, Digit1, Digit2, Digit3, Digit4, Digit5, Tab, Enter, Escape, F1, F11 };

struct KeyInput {
    Key key = Key::Space;
    bool down = true;    // pressed; false: let go
    bool shift = false;  // held with it
    bool alt = false;
    bool repeat = false; // the system repeating a key held down
};

inline constexpr std::array<std::string_view, 13> KeyNames = {"Space", "W", "B",     "1",      "2",  "3",  "4",
                                                              "5",     "Tab", "Enter", "Escape", "F1", "F11"};

// "Space", "W", "B", "1" to "5", "Tab", "Enter", "Escape", "F1", "F11".
constexpr std::string_view KeyName(Key key) { return KeyNames[static_cast<std::size_t>(key)]; }
constexpr std::optional<Key> KeyFromName(std::string_view name) {
    for (std::size_t i = 0; i < KeyNames.size(); ++i)
        if (KeyNames[i] == name) return static_cast<Key>(i);
    return std::nullopt;
}

} // namespace Verdalune::Engine
