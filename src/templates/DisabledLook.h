#pragma once
// A leaf button that reads "not now" at a glance: while it cannot be pressed its
// face turns a pale flat grey with a grey caption, far from the green it has
// while it can (see Theme's DisabledLook: at least 3:1 between the two faces,
// and the caption on either).

#include "engine/core/Component.h"
#include "templates/Theme.h"

#include <string_view>

namespace Verdalune::Engine {
class Button;
class Image;
class Text;
} // namespace Verdalune::Engine

namespace Verdalune::Templates {

class DisabledLook : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.Templates.DisabledLook";

    Engine::Button* button = nullptr;
    Engine::Image* face = nullptr;
    Engine::Text* caption = nullptr;
    Theme::PanelLook enabledLook{};
    Engine::Color enabledCaption = Theme::White;

    void LateUpdate() override;

private:
    int shown_ = -1; // -1 not yet, 0 disabled, 1 enabled
};

} // namespace Verdalune::Templates
