#pragma once
// The cheat options in a Dear ImGui window: one collapsing header per category,
// a button per option, and a filter box on top. Draw() makes the ImGui calls of
// one frame; hand it to the debug overlay as its panel:
//
//   DevTools::DebugOptionsPanel panel(app.Debug());
//   Engine::DebugOverlay overlay(renderer, window, [&panel] { panel.Draw(); });
//
// A pressed button runs its option at once (the overlay draws after the frame's
// updates, between frames); the outcome shows under the filter.

#include "devtools/DebugOptions.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Verdalune::DevTools {

class DebugOptionsPanel {
public:
    static constexpr const char* WindowTitle = "Debug options";

    // The options must outlive the panel.
    explicit DebugOptionsPanel(DebugOptions& options) : options(options) {}

    void Draw();

    // What the filter box holds; a longer text is cut at the box's size.
    void SetFilter(std::string_view text);
    std::string_view Filter() const { return filter.data(); }

    // The options shown for a filter: categories in the registry's order, each
    // with its options whose name or category holds the filter (any case).
    struct Group {
        const std::string* category;
        std::vector<const DebugOptions::Option*> options;
    };
    std::vector<Group> Groups(std::string_view filterText) const;

    // The outcome of the last option pressed.
    const std::optional<DebugOptions::RunResult>& LastResult() const { return lastResult; }

    // Where the last frame drew the panel, and each header and button by its text,
    // in ImGui's display units: for tools and tests that click them. Nothing for
    // what that frame did not draw (a closed header's buttons, a hidden panel).
    struct Place {
        float x = 0, y = 0, width = 0, height = 0;
    };
    std::optional<Place> WindowPlace() const { return windowPlace; }
    std::optional<Place> PlaceOf(std::string_view label) const;

private:
    void Remember(const std::string& label);


    DebugOptions& options;
    std::array<char, 64> filter{};
    std::optional<DebugOptions::RunResult> lastResult;
    std::optional<Place> windowPlace;
    std::vector<std::pair<std::string, Place>> places;
};

} // namespace Verdalune::DevTools
