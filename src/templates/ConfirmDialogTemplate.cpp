#include "engine/ui/Button.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "ui/ConfirmDialog.h"

namespace Verdalune::Templates {

// A small card: the question in the middle, "Cancel" and the button that goes
// ahead side by side at the bottom; no close button (Cancel is one).
void BuildConfirmDialog(Engine::GameObject& root) {
    auto& dialog = root.AddComponent<UI::ConfirmDialog>();
    constexpr float width = 860, buttonWidth = 340;
    // Larger words: the question and its price take more room, the card grows by it.
    const float s = Kit::TextScale(root);
    Kit::PopUpShell shell = Kit::PopUp(root, "Are you sure?", {width, 640 + 320 * (s - 1)}, {.close = false});
    Engine::GameObject& content = *shell.content;
    dialog.question = &Kit::Label(
        content, "question", Kit::Place::Fill(0, 0, 0, Theme::ButtonHeight + Theme::Gap), "",
        {Theme::TextBody, Theme::Moss, false, Theme::TextAlign::Center, Theme::TextVAlign::Middle});
    constexpr float shift = buttonWidth / 2 + Theme::Gap;
    dialog.cancelButton = &Kit::LeafButton(content, "cancelButton",
                                           Kit::Place::Bottom(0, buttonWidth, Theme::ButtonHeight, -shift), "Cancel",
                                           Theme::WoodLook)
                               .button;
    const Kit::LabeledButton confirm =
        Kit::LeafButton(content, "confirmButton", Kit::Place::Bottom(0, buttonWidth, Theme::ButtonHeight, shift), "");
    dialog.confirmButton = &confirm.button;
    dialog.confirmCaption = &confirm.caption;
}

} // namespace Verdalune::Templates
