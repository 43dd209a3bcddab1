#pragma once
// Price tags side by side on one line, from its left: each as wide as its words
// and their air, but never wider than an equal share of the line, so a row with
// four prices keeps its height and a long amount shrinks its words to fit its
// tag. A layout group: it places them whenever the screen is laid out.

#include "engine/ui/Layout.h"

#include <string_view>

namespace Verdalune::Templates {

class CostLine : public Engine::LayoutGroup {
public:
    static constexpr std::string_view TypeName = "Verdalune.Templates.CostLine";

    float spacing = 8;
    float tagPadding = 40; // left and right of a tag's words together

    float PreferredSize(int axis) override;
    void Arrange() override;

private:
    // The tags' widths as placed: their words' own, at most an equal share of `room`.
    float TagWidth(Engine::GameObject& tag, float share) const;
};

} // namespace Verdalune::Templates
