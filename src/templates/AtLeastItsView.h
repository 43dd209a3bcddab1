#pragma once
// The content of a scroll view that fills the view, or is taller when its parts need
// more room (a larger text size): it scrolls only then.

#include "engine/core/Component.h"

#include <string_view>

namespace Verdalune::Templates {

class AtLeastItsView : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.Templates.AtLeastItsView";

    float least = 0; // the height its parts need

    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    void Fit();
};

} // namespace Verdalune::Templates
