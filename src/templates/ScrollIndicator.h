#pragma once
// A thin bar along a scroll view's edge while its content runs past the view:
// as long as the share of the content in sight and where the view is in it, so
// a list cut at its edge shows that it scrolls. Gone while everything fits.
// Taps go through it.

#include "engine/core/Component.h"

#include <string_view>

namespace Verdalune::Engine {
class Image;
class ScrollRect;
} // namespace Verdalune::Engine

namespace Verdalune::Templates {

class ScrollIndicator : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.Templates.ScrollIndicator";

    Engine::ScrollRect* scroll = nullptr;
    Engine::Image* thumb = nullptr; // on this object or a child: its rect is moved
    float thickness = 8;
    float inset = 6;     // from the view's edge
    float minLength = 56;

    void LateUpdate() override;
};

} // namespace Verdalune::Templates
