#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "ui/GeneratorsListView.h"

namespace Verdalune::Templates {

namespace {
constexpr float MarkerWidth = 400, MarkerHeight = 76;
// Below the last row, room to scroll it clear of the marker.
constexpr float ListBottom = Theme::Gap * 2 + MarkerHeight;
} // namespace

// The panel area below the toolbar: the rows as a scrolling list of cards, and a
// gold marker floating at its foot while new generators wait to be pressed.
void BuildGeneratorsListView(Engine::GameObject& root) {
    auto& view = root.AddComponent<UI::GeneratorsListView>();
    Kit::Root(root, Kit::Place::Of(Theme::PanelContent));
    view._CanvasGroup = &root.AddComponent<Engine::CanvasGroup>();

    Kit::ScrollList list = Kit::List(root, "GeneratorList", Kit::Place::Fill(), Theme::Gap,
                                     {Theme::ScreenMargin, Theme::ScreenMargin, Theme::Gap, ListBottom});
    list.content.gameObject().SetName("GeneratorListContent");
    view.GeneratorListContent = &list.content;

    Theme::PanelLook look = Theme::GoldLook;
    look.radius = MarkerHeight / 2;
    Engine::Image& marker = Kit::Panel(root, "_NewGeneratorHighlight",
                                       Kit::Place::Bottom(Theme::Gap, MarkerWidth, MarkerHeight), look);
    marker.SetShadow(Theme::Hex(0xFFE9A3, 0.55f), 30, {0, 0});
    marker.SetRaycastTarget(false); // taps reach the rows under it
    Kit::Label(marker.gameObject(), "Label", Kit::Place::Fill(), "New generator!",
               {Theme::TextBody, Theme::Moss, true, Theme::TextAlign::Center});
    view._NewGeneratorHighlight = &marker;
}

} // namespace Verdalune::Templates
