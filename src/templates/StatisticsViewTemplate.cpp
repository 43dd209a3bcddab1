#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "features/statistics/StatisticsView.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"

namespace Verdalune::Templates {

namespace {
constexpr float LineHeight = 60, NoteHeight = 96;
}

// The pop-up card: the line saying since when the figures count, then the
// figures in a well that scrolls, one a line: the name on the left, the figure on
// the right; the round close button.
void BuildStatisticsView(Engine::GameObject& root) {
    // Each line as tall as its words at the player's text size.
    const float s = Kit::TextScale(root);
    const float lineHeight = LineHeight * s, noteHeight = NoteHeight * s;
    auto& view = root.AddComponent<UI::StatisticsView>();
    Kit::PopUpShell shell = Kit::PopUp(root, "Statistics", {900, 1500}, {.closeName = "closeButton"});
    view.closeButton = shell.closeButton;
    Engine::GameObject& content = *shell.content;
    view.countingNote = &Kit::Label(content, "countingNote", Kit::Place::Row(0, noteHeight), "", Theme::SmallText);
    Engine::Image& well =
        Kit::Panel(content, "Well", Kit::Place::Fill(0, noteHeight + Theme::Gap, 0, 0), Theme::InsetLook);
    const Kit::ScrollList list = Kit::List(well.gameObject(), "Figures", Kit::Place::Fill(), 4,
                                           {Theme::Padding, Theme::Padding, Theme::Gap, Theme::Gap});
    view.lines = &list.content.gameObject();
    view.lineTemplate = [lineHeight](Engine::GameObject& parent, std::string name) {
        Engine::GameObject& line = Kit::Box(parent, std::move(name), Kit::Place::Sized(0, lineHeight));
        UI::StatisticsView::Line parts;
        // One line each: a long one shrinks to fit rather than running into the next.
        parts.label = &Kit::Label(line, "label", Kit::Place::Fill(), "", Theme::BodyText);
        parts.label->SetWrap(false);
        parts.label->SetMinScale(0.7f);
        parts.value = &Kit::Label(line, "value", Kit::Place::Fill(), "",
                                  {Theme::TextBody, Theme::Moss, true, Theme::TextAlign::Right});
        parts.value->SetWrap(false);
        return parts;
    };
    view.headingTemplate = [lineHeight](Engine::GameObject& parent, std::string name, std::string text) -> Engine::Text& {
        return Kit::Label(parent, std::move(name), Kit::Place::Sized(0, lineHeight + Theme::Gap), std::move(text),
                          Theme::HeadingText);
    };
}

} // namespace Verdalune::Templates
