#pragma once
// Each time its object is shown it grows from a little smaller to its full size
// with a soft overshoot: pop-up cards and hint bubbles arrive instead of blinking
// into place. Only the scale moves; the object takes taps from its first frame.

#include "engine/core/Component.h"

#include <string_view>

namespace Verdalune::Templates {

class PopIn : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.Templates.PopIn";

    float startScale = 0.9f;
    float duration = 0.2f;

    void OnEnable() override;
};

} // namespace Verdalune::Templates
