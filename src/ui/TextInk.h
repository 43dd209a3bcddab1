#pragma once
// The box a label's words take on the screen: its runs and inline pictures, not
// its whole rect. What a bubble placed beside words avoids, and what the layout
// check measures against masks and neighbours.

#include "engine/ui/RectTransform.h"

#include <optional>

namespace Verdalune::Engine {
class Text;
}

namespace Verdalune::UI {

// World units; nothing for a label whose layout shows nothing.
std::optional<Engine::Rect> TextInk(Engine::Text& text);

} // namespace Verdalune::UI
