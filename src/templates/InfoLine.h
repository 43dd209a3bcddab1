#pragma once
// A row's numbers on one line, from its left: each text as wide as its words,
// then the last child (the cycle's bar) taking what is left, never less than
// `barMinimum`; when the words need more than the line leaves them, each gets
// its share of the room and its words shrink to fit. A child that is not active
// takes no room. A layout group: it places them whenever the screen is laid out.

#include "engine/ui/Layout.h"

#include <string_view>

namespace Verdalune::Templates {

class InfoLine : public Engine::LayoutGroup {
public:
    static constexpr std::string_view TypeName = "Verdalune.Templates.InfoLine";

    float spacing = 14;
    float barMinimum = 150;

    float PreferredSize(int axis) override;
    void Arrange() override;
};

} // namespace Verdalune::Templates
