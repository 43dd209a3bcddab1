#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "templates/ReserveRoom.h"
#include "ui/GeneratorsListView.h"

namespace Verdalune::Templates {

namespace {
constexpr float MarkerWidth = 380, MarkerHeight = 56, MarkerRoom = MarkerHeight + 8;
// The list's room while a page is open (the story at its tallest) and the marker waits: four
// whole rows still show.
constexpr float OpenPageListHeight = Theme::TabBar.top - Theme::TopBar.Bottom() - Theme::ResourcesHeight -
                                     Theme::StoryOpenHeight - Theme::TaskStripHeight -
                                     Theme::PanelToolbarHeight - MarkerRoom;
static_assert(Theme::RowGap + 4 * Theme::GeneratorRowHeight + 3 * Theme::RowGap <= OpenPageListHeight,
              "four whole rows show even while a page is open and the new-generator marker waits");
} // namespace

// The panel area below the toolbar: the rows as a scrolling list of cards, and a
// gold marker at its foot while new generators wait to be pressed; the list
// gives the marker its room, so it never lies over a row.
void BuildGeneratorsListView(Engine::GameObject& root) {
    auto& view = root.AddComponent<UI::GeneratorsListView>();
    Kit::Root(root, Kit::Place::Of(Theme::PanelContent));
    view._CanvasGroup = &root.AddComponent<Engine::CanvasGroup>();

    Kit::ScrollList list = Kit::List(root, "GeneratorList", Kit::Place::Fill(), Theme::RowGap,
                                     {Theme::ScreenMargin, Theme::ScreenMargin, Theme::RowGap, Theme::Gap * 2});
    list.content.gameObject().SetName("GeneratorListContent");
    view.GeneratorListContent = &list.content;

    // As tall as its words at the player's text size, and the list gives it that much room.
    const float s = Kit::TextScale(root);
    const float markerHeight = MarkerHeight * s;
    Theme::PanelLook look = Theme::GoldLook;
    look.radius = markerHeight / 2;
    Engine::Image& marker = Kit::Panel(root, "_NewGeneratorHighlight",
                                       Kit::Place::Bottom(4, MarkerWidth, markerHeight), look);
    marker.SetShadow(Theme::Hex(0xFFE9A3, 0.55f), 24, {0, 0});
    marker.SetRaycastTarget(false); // taps reach the rows around it
    Engine::Text& words = Kit::Label(marker.gameObject(), "Label", Kit::Place::Fill(), "New generator!",
                                     {Theme::TextBody, Theme::Moss, true, Theme::TextAlign::Center});
    words.SetWrap(false);
    words.SetMinScale(0.8f);
    auto& room = marker.gameObject().AddComponent<ReserveRoom>();
    room.list = &list.viewport.gameObject();
    room.room = markerHeight + 8;
    view._NewGeneratorHighlight = &marker;
}

} // namespace Verdalune::Templates
