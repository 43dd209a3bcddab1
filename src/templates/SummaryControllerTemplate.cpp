#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "features/summary/SummaryController.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"

namespace Verdalune::Templates {

using Kit::Place;

namespace {
constexpr float TitleHeight = 64;
constexpr Theme::TextLook TitleLook{Theme::TextHeading, Theme::Cream, true, Theme::TextAlign::Left};
constexpr Theme::TextLook NoteLook{Theme::TextSmall, Theme::FootnoteGreen, false, Theme::TextAlign::Right};
} // namespace

// The panel area: a title over the forest, then the income rows as a scrolling
// list of cards, as wide as the generator rows.
void BuildSummaryController(Engine::GameObject& root) {
    auto& summary = root.AddComponent<UI::SummaryController>();
    Kit::Root(root, Place::Of(Theme::PanelContent));
    Kit::Label(root, "Title", Place::Row(Theme::Gap, TitleHeight, Theme::ScreenMargin + 8, Theme::ScreenMargin),
               "Production per second", TitleLook);
    Kit::Label(root, "Note", Place::Row(Theme::Gap, TitleHeight, Theme::ScreenMargin, Theme::ScreenMargin + 8),
               "Tap a row for its producers", NoteLook);
    Kit::ScrollList list = Kit::List(root, "SummaryList", Place::Fill(0, Theme::Gap + TitleHeight, 0, 0), Theme::Gap,
                                     {Theme::ScreenMargin, Theme::ScreenMargin, Theme::Gap, Theme::Gap * 2});
    list.content.gameObject().SetName("_ListContent");
    summary._ListContent = &list.content;
}

} // namespace Verdalune::Templates
