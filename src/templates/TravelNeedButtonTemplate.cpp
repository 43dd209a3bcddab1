#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "features/travel/TravelNeedButton.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"

namespace Verdalune::Templates {

using Kit::Place;

namespace {

constexpr float Pad = 28;
constexpr float AmountWidth = 360, AmountHeight = 60, CountHeight = 42;
constexpr float NameWidth = 480, NameHeight = 56, DescriptionHeight = 42;

} // namespace

// One requirement as a light parchment row, the whole row a button: the
// resource's name and what a tap does on the left; on the right what it takes,
// the amount on a dark plate (green once the balance covers it). A paid row
// greys and says so.
void BuildTravelNeedButton(Engine::GameObject& root) {
    // Each line as tall as its words at the player's text size.
    const float s = Kit::TextScale(root);
    const float nameHeight = NameHeight * s, descriptionHeight = DescriptionHeight * s;
    const float countHeight = CountHeight * s, amountHeight = AmountHeight * s;
    const float RowHeight = 8 + nameHeight + descriptionHeight + 6;
    auto& need = root.AddComponent<UI::TravelNeedButton>();
    Kit::Root(root, Place::Sized(Theme::ScreenWidth - 4 * Theme::ScreenMargin, RowHeight));
    Kit::Paint(root.AddComponent<Engine::Image>(),
               {Theme::ParchmentRow, Theme::ParchmentRowAlt, Theme::RadiusInset, false, Theme::WoodLight, 3});
    need._MainButton = &root.AddComponent<Engine::Button>();
    need._MainButton->SetTargetGraphic(root.GetComponent<Engine::Image>());
    root.AddComponent<Engine::LayoutElement>().preferredHeight = RowHeight;
    need._Fitter = &root.AddComponent<Engine::ContentSizeFitter>();
    need._Fitter->verticalFit = Engine::ContentSizeFitter::FitMode::PreferredSize;
    need._Fitter->SetEnabled(false); // the button switches it on

    need._ResourceName = &Kit::Label(root, "_ResourceName", Place::TopLeft(Pad, 8, NameWidth, nameHeight), "",
                                     {Theme::TextCaption, Theme::Moss, true});
    need._ResourceName->SetWrap(false);
    need._Description = &Kit::Label(root, "_Description", Place::TopLeft(Pad, 8 + nameHeight, NameWidth, descriptionHeight),
                                    "Tap to give it for the journey", Theme::SmallText);
    need._Description->SetWrap(false);
    need._Description->SetMinScale(0.8f);

    need._RequireCountLabel =
        &Kit::Label(root, "_RequireCountLabel", Place::TopRight(Pad, 4, AmountWidth, countHeight), "Held / needed",
                    {Theme::TextSmall, Theme::MossSoft, false, Theme::TextAlign::Center});
    // The amount on its own plate: both on one object, so the plate goes with it.
    Engine::Image& plate = Kit::Panel(root, "_ResourceAmount",
                                      Place::TopRight(Pad, 4 + countHeight + 2, AmountWidth, amountHeight),
                                      {Theme::Plate, Theme::PlateLow, amountHeight / 2});
    plate.SetRaycastTarget(false);
    need._ResourceAmount = &Kit::Style(plate.gameObject().AddComponent<Engine::Text>(),
                                       {Theme::TextBody, Theme::White, true, Theme::TextAlign::Center});
    need._ResourceAmount->SetWrap(false);
    need._ResourceAmount->SetMinScale(0.5f);

    need._UnlockedLabel = &Kit::Label(root, "_UnlockedLabel", Place::Fill(Pad, 0, Pad, 0), "Given for the journey",
                                      {Theme::TextHeading, Theme::LeafDeep, true, Theme::TextAlign::Center});
    need._UnlockedLabel->gameObject().SetActive(false);
}

} // namespace Verdalune::Templates
