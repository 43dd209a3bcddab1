#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "features/travel/TravelPanel.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"

namespace Verdalune::Templates {

using Kit::Place;

namespace {

constexpr float CardInset = Theme::Gap, Pad = Theme::Padding;
constexpr float TitleHeight = 72, SubtitleHeight = 50;
constexpr float ButtonWidth = 560, ButtonHeight = 130;
constexpr float RowGap = 12;

} // namespace

// The panel area below the toolbar: one parchment card with the journey's
// tributes as a list of rows. Once all are given the rows go, and the card holds
// the farewell and the gold travel button, the one way on.
void BuildTravelPanel(Engine::GameObject& root) {
    // The title and the line under it as tall as their words at the player's text size.
    const float s = Kit::TextScale(root);
    const float titleHeight = TitleHeight * s, subtitleTop = Pad + titleHeight, subtitleHeight = SubtitleHeight * s;
    const float ListTop = subtitleTop + subtitleHeight + Theme::Gap / 2;
    auto& panel = root.AddComponent<UI::TravelPanel>();
    Kit::Root(root, Place::Of(Theme::PanelContent));
    panel._CanvasSettings = &root.AddComponent<Engine::CanvasGroup>();
    Engine::Image& card =
        Kit::Card(root, "TravelCard", Place::Fill(Theme::ScreenMargin, CardInset, Theme::ScreenMargin, CardInset));
    Engine::GameObject& page = card.gameObject();

    Kit::Label(page, "Title", Place::Row(Pad, titleHeight, Pad, Pad), "Spirit Migration",
               {Theme::TextTitle, Theme::Moss, true, Theme::TextAlign::Left});
    Engine::Text& subtitle = Kit::Label(page, "Subtitle", Place::Row(subtitleTop, subtitleHeight, Pad, Pad),
                                        "Give every tribute of this forest to travel on.", Theme::SecondaryText);
    subtitle.SetWrap(false);
    subtitle.SetMinScale(0.8f);

    Kit::ScrollList list = Kit::List(page, "Requirements", Place::Fill(Pad, ListTop, Pad, Pad), RowGap,
                                     {0, 0, Theme::Gap / 2, Theme::Gap});
    list.content.gameObject().SetName("_ListContent");
    panel._ListContent = &list.content;

    panel._TravelDescription = &Kit::Label(
        page, "_TravelDescription", Place::Fill(Pad, ListTop, Pad, Pad + ButtonHeight + Theme::Gap),
        "Every tribute is given.\nThe spirit is ready to leave this forest\nand find a new home.",
        {Theme::TextHeading, Theme::Moss, false, Theme::TextAlign::Center, Theme::TextVAlign::Middle});
    panel._TravelDescription->gameObject().SetActive(false);

    Theme::PanelLook look = Theme::GoldLook;
    look.radius = ButtonHeight / 2;
    Kit::LabeledButton travel =
        Kit::LeafButton(page, "_TravelButton", Place::Bottom(Pad, ButtonWidth, ButtonHeight), "Travel on", look);
    travel.face.SetShadow(Theme::Hex(0xFFE9A3, 0.6f), 34, {0, 0});
    travel.caption.SetFontSize(Theme::TextTitle);
    Kit::OnClick(travel.button, [&panel] { panel.TravelClicked(); });
    travel.face.gameObject().SetActive(false);
    panel._TravelButton = &travel.button;
}

} // namespace Verdalune::Templates
