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
    // The title on the left, the note on the right, each on one line in its own half (shrunk to fit).
    const float titleHeight = TitleHeight * Kit::TextScale(root);
    constexpr float half = Theme::ScreenWidth / 2;
    Engine::Text& title = Kit::Label(root, "Title", Place::Row(Theme::Gap, titleHeight, Theme::ScreenMargin + 8, half + 10),
                                     "Production per second", TitleLook);
    title.SetWrap(false);
    title.SetMinScale(0.7f);
    Engine::Text& note = Kit::Label(root, "Note", Place::Row(Theme::Gap, titleHeight, half + 30, Theme::ScreenMargin + 8),
                                    "Tap a row for its producers", NoteLook);
    note.SetWrap(false);
    note.SetMinScale(0.7f);
    Kit::ScrollList list = Kit::List(root, "SummaryList", Place::Fill(0, Theme::Gap + titleHeight, 0, 0), Theme::Gap,
                                     {Theme::ScreenMargin, Theme::ScreenMargin, Theme::Gap, Theme::Gap * 2});
    list.content.gameObject().SetName("_ListContent");
    summary._ListContent = &list.content;
}

} // namespace Verdalune::Templates
