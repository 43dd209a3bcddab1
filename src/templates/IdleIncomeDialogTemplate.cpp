#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "ui/IdleIncomeDialog.h"

namespace Verdalune::Templates {

namespace {
constexpr float DescriptionHeight = 200;
}

// The pop-up card: the time away, then what the forest brought, one resource a
// line in a well that scrolls when the lines do not fit, and the button back to the game.
void BuildIdleIncomeDialog(Engine::GameObject& root) {
    // Larger words: the time away takes more lines, the card grows by them and its title.
    const float s = Kit::TextScale(root);
    const float descriptionHeight = DescriptionHeight * s * s;
    auto& dialog = root.AddComponent<UI::IdleIncomeDialog>();
    Kit::PopUpShell shell =
        Kit::PopUp(root, "Welcome back!", {900, 1040 + descriptionHeight - DescriptionHeight + 80 * (s - 1)},
                   {.close = false, .confirmCaption = "Continue", .confirmName = "acceptButton"});
    dialog.acceptButton = shell.confirmButton;
    Engine::GameObject& content = *shell.content;
    dialog.idleDescription = &Kit::Label(
        content, "idleDescription", Kit::Place::Row(0, descriptionHeight), "",
        {Theme::TextBody, Theme::Moss, false, Theme::TextAlign::Center, Theme::TextVAlign::Middle});

    Engine::Image& well =
        Kit::Panel(content, "Well", Kit::Place::Fill(0, descriptionHeight + Theme::Gap, 0, Theme::Gap),
                   Theme::InsetLook);
    Kit::ScrollList list = Kit::List(well.gameObject(), "Incomes", Kit::Place::Fill(), Theme::Gap,
                                     {Theme::Padding, Theme::Padding, Theme::Padding, Theme::Padding});
    list.layout.childControlHeight = true;
    dialog.idleIncomes = &Kit::Label(
        list.content.gameObject(), "idleIncomes", Kit::Place::Sized(0, 0), "",
        {Theme::TextHeading, Theme::LeafDeep, true, Theme::TextAlign::Center, Theme::TextVAlign::Top});
}

} // namespace Verdalune::Templates
