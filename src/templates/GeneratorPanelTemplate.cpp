#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "ui/GeneratorPanel.h"

namespace Verdalune::Templates {

using Kit::Place;

namespace {

constexpr float Pad = 30;          // inside the card
constexpr float Rim = 8;           // the state's colour around the card
constexpr float FrameSize = 180;   // the picture in its category's frame
constexpr float TextLeft = Pad + FrameSize + 20;
constexpr float PlateHeight = 68, CountWidth = 300;
constexpr float DescriptionTop = Pad + PlateHeight + 10, DescriptionHeight = 84; // two lines
constexpr float BarTop = DescriptionTop + DescriptionHeight + 10, BarHeight = 42;
constexpr float ButtonWidth = 250, ButtonHeight = 100;
// A price tag is as tall as its icon's line; each one makes the row that much taller.
constexpr float CostsTop = BarTop + BarHeight + 16, SlotHeight = 54, SlotGap = 4;
constexpr int SlotStep = static_cast<int>(SlotHeight + SlotGap);

// One price tag: the resource's icon and the amount, on a dark plate as wide as its text.
Engine::GameObject& CostSlot(Engine::GameObject& parent) {
    Theme::PanelLook look = Theme::PlateLook;
    look.radius = SlotHeight / 2;
    Engine::Image& plate = Kit::Panel(parent, "CostPanelSlot", Place::Sized(200, SlotHeight), look);
    plate.SetRaycastTarget(false);
    auto& fit = plate.gameObject().AddComponent<Engine::HorizontalLayoutGroup>();
    fit.padding = {18, 22, 0, 0};
    fit.childControlWidth = true;
    Engine::Text& text = Kit::Label(plate.gameObject(), "costText", Place::Fill(), "",
                                    {Theme::TextSmall, Theme::White, false, Theme::TextAlign::Left});
    text.SetWrap(false);
    return plate.gameObject();
}

} // namespace

// A parchment card framed in the colour of the generator's state: the picture in
// its category's frame on the left; the name and the units a press buys on a dark
// plate; the description; the cycle's bar with the time left on it; the price tags
// below; the leaf button in the bottom-right corner.
void BuildGeneratorPanel(Engine::GameObject& root) {
    auto& row = root.AddComponent<UI::GeneratorPanel>();
    row.HieghtIncreasePerSlot = SlotStep;
    Kit::Root(root, Place::Sized(Theme::ScreenWidth - 2 * Theme::ScreenMargin, static_cast<float>(row.DefaultHeight)));

    Engine::Image& rim = Kit::Panel(root, "backgroundImage", Place::Fill(),
                                    {Theme::White, Theme::White, Theme::RadiusCard + Rim / 2, true});
    rim.SetGradient(std::nullopt); // one colour: the state's
    row.backgroundImage = &rim;
    Kit::Panel(root, "Card", Place::Fill(Rim, Rim, Rim, Rim),
               {Theme::Parchment, Theme::ParchmentLow, Theme::RadiusCard - Rim / 2});

    Engine::Image& frame =
        Kit::Panel(root, "imageFrame", Place::TopLeft(Pad, Pad, FrameSize, FrameSize), {Theme::White, Theme::White, 34});
    frame.SetGradient(std::nullopt); // the category's colour
    frame.SetRaycastTarget(false);
    row.imageFrame = &frame;
    row.resourceImage = &Kit::Icon(frame.gameObject(), "resourceImage", Place::Centre(152, 152), nullptr);

    Kit::Panel(root, "TitlePlate", Place::Row(Pad, PlateHeight, TextLeft, Pad), Theme::PlateLook)
        .SetRaycastTarget(false);
    row.title = &Kit::Label(root, "title", Place::Row(Pad, PlateHeight, TextLeft + 24, Pad + CountWidth), "",
                            {Theme::TextHeading, Theme::White, true});
    row.title->SetWrap(false);
    row.countLable = &Kit::Label(root, "countLable", Place::TopRight(Pad + 24, Pad, CountWidth, PlateHeight), "x1",
                                 {Theme::TextBody, Theme::White, true, Theme::TextAlign::Right});
    row.countLable->SetWrap(false);
    row.description =
        &Kit::Label(root, "description", Place::Row(DescriptionTop, DescriptionHeight, TextLeft + 6, Pad), "",
                    {Theme::TextSmall, Theme::MossSoft, false, Theme::TextAlign::Left, Theme::TextVAlign::Top});

    const Place bar = Place::Row(BarTop, BarHeight, TextLeft, Pad + ButtonWidth + Theme::Gap * 2);
    row.progress = &Kit::Bar(root, "progress", bar);
    if (auto* fill = row.progress->fillRect()->gameObject().GetComponent<Engine::Image>())
        fill->SetGradient(std::nullopt); // the category's colour
    row.timeLeft = &Kit::Label(root, "timeLeft", bar, "00:00:00.0",
                               {Theme::TextSmall, Theme::Moss, true, Theme::TextAlign::Center});

    Engine::GameObject& costs =
        Kit::Box(root, "costPanel", Place::Fill(Pad, CostsTop, Pad + ButtonWidth + Theme::Gap * 2, Pad));
    auto& stack = costs.AddComponent<Engine::VerticalLayoutGroup>();
    stack.spacing = SlotGap;
    stack.childControlWidth = true;
    stack.childForceExpandWidth = false;
    row.costPanel = &Kit::Rect(costs);
    row.costSlotPrefab = CostSlot;

    row.actionButton =
        &Kit::LeafButton(root, "actionButton", Place::BottomRight(Pad, Pad, ButtonWidth, ButtonHeight), "Grow").button;
}

} // namespace Verdalune::Templates
