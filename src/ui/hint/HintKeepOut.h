#pragma once
// Marks a part of the screen no hint bubble may cover (the tab bar): a hint
// pointing into it sits beside it instead.

#include "engine/core/Component.h"

#include <string_view>

namespace Verdalune::UI::Hint {

class HintKeepOut : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.Hint.HintKeepOut";
};

} // namespace Verdalune::UI::Hint
