#pragma once
// Marks the part of the screen above which its hint bubbles are drawn: a hint
// whose target lies inside it draws its bubble as the layer's last child, over
// every later sibling of the target (the rows below a row, say), while still
// under what is drawn after the layer (the pop-up windows).

#include "engine/core/Component.h"

#include <string_view>

namespace Verdalune::UI::Hint {

class HintLayer : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.Hint.HintLayer";
};

} // namespace Verdalune::UI::Hint
