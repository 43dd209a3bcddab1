#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "ui/hint/HintPopUp.h"

namespace Verdalune::Templates {

namespace {
constexpr float Width = 500, Height = 180;
}

// A parchment bubble of two or three short lines; the behaviour places it by its target
// and shows one of its pointers. It lets taps through to what it points at.
void BuildHintPopUp(Engine::GameObject& root) {
    auto& hint = root.AddComponent<UI::Hint::HintPopUp>();
    // Larger words: a little wider, and taller for the lines they take.
    const float s = Kit::TextScale(root);
    const float width = Width + 200 * (s - 1);
    Kit::Root(root, Kit::Place::Sized(width, Height * s * s * Width / width));
    Kit::HintBubble bubble = Kit::Bubble(root, "bubble", Kit::Place::Fill(), "description");
    hint.upArrow = &bubble.upArrow;
    hint.leftArrow = &bubble.leftArrow;
    hint.rightArrow = &bubble.rightArrow;
    hint.downArrow = &bubble.downArrow;
    hint.description = &bubble.text;
    hint.bubble = &bubble.bubble;
    hint.screenMargin = Theme::Gap;
    // At a larger text size, shorter hints take a smaller bubble (at 100 % every bubble is the same).
    hint.leastHeight = Height;
}

} // namespace Verdalune::Templates
