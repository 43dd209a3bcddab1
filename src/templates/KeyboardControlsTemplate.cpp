#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "ui/KeyboardControls.h"

namespace Verdalune::Templates {

// Over the whole screen, taking no taps: the focus ring, a gold frame of four
// bars along the edges of its box, hidden until a key moves the focus.
void BuildKeyboardControls(Engine::GameObject& root) {
    auto& keys = root.AddComponent<UI::KeyboardControls>();
    Kit::Root(root, Kit::Place::Fill());
    Engine::GameObject& ring = Kit::Box(root, "FocusRing", Kit::Place::Centre(100, 100));
    constexpr float w = 8;
    const Kit::Place edges[] = {
        {{0, 1}, {1, 1}, {0, -w / 2}, {0, w}}, // top
        {{0, 0}, {1, 0}, {0, w / 2}, {0, w}},  // bottom
        {{0, 0}, {0, 1}, {w / 2, 0}, {w, 0}},  // left
        {{1, 0}, {1, 1}, {-w / 2, 0}, {w, 0}}, // right
    };
    for (const Kit::Place& edge : edges)
        Kit::Panel(ring, "Edge", edge, {Theme::Gold, Theme::GoldDeep, w / 2}).SetRaycastTarget(false);
    ring.SetActive(false);
    keys.focusRing = &Kit::Rect(ring);
}

} // namespace Verdalune::Templates
