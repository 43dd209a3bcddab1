#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "templates/CardParts.h"
#include "templates/CostLine.h"
#include "templates/GameTemplates.h"
#include "templates/InfoLine.h"
#include "templates/Kit.h"
#include "ui/GeneratorPanel.h"

#include <cmath>

namespace Verdalune::Templates {

using Kit::Place;

namespace {

constexpr float Pad = 16;          // inside the card
constexpr float Rim = 8;           // the state's colour around the card
constexpr float FrameSize = 124;   // the picture in its category's frame
constexpr float TextLeft = Pad + FrameSize + 18;
constexpr float CountWidth = 230;
constexpr float ButtonWidth = 230;
constexpr float LineRight = Pad + ButtonWidth + Theme::Gap; // the info and price lines end before the button
constexpr float OwnedWidth = 220, OutputWidth = 230; // before the line places them

// The row's lines, each as tall as its words at the player's text size (`s`, 1 at 100 %):
// every row is as tall as that whatever its prices (they share one line).
struct Metrics {
    float plateHeight, descriptionTop, descriptionHeight, infoTop, infoHeight, buttonHeight, costsTop, tagHeight,
        rowHeight;
};
constexpr Metrics RowMetrics(float s) {
    Metrics m{};
    m.plateHeight = 52 * s;
    m.descriptionTop = Pad + m.plateHeight + 4;
    m.descriptionHeight = 30 * s;
    m.infoTop = m.descriptionTop + m.descriptionHeight + 4;
    m.infoHeight = 36 * s;
    m.buttonHeight = 80 + 20 * (s - 1);
    m.costsTop = m.infoTop + m.infoHeight + 6;
    m.tagHeight = 40 * s;
    m.rowHeight = m.costsTop + m.tagHeight + Pad;
    return m;
}

constexpr bool Fits(float s) {
    const Metrics m = RowMetrics(s);
    return m.infoTop + m.buttonHeight + Pad <= m.rowHeight + 2 && Pad + FrameSize <= m.costsTop;
}
static_assert(RowMetrics(1).rowHeight == Theme::GeneratorRowHeight, "at 100 % a row is the screen's row height");
static_assert(Fits(1) && Fits(1.25f) && Fits(1.5f),
              "the button fits beside the info and price lines, the picture ends above the price line");

} // namespace

// A parchment card framed in the colour of the generator's state: the picture in
// its category's frame on the left; the name and the units a press buys on a dark
// plate; the description; the units owned, what they make per second and the
// cycle's bar with the time left; the prices on one line; the leaf button in the
// bottom-right corner.
void BuildGeneratorPanel(Engine::GameObject& root) {
    const Metrics m = RowMetrics(Kit::TextScale(root));
    auto& row = root.AddComponent<UI::GeneratorPanel>();
    row.DefaultHeight = static_cast<int>(std::lround(m.rowHeight));
    row.HieghtIncreasePerSlot = 0; // the prices share one line
    Kit::Root(root, Place::Sized(Theme::ScreenWidth - 2 * Theme::ScreenMargin, static_cast<float>(row.DefaultHeight)));

    row.backgroundImage = &CardParts::RimmedCard(root, Rim);

    Engine::Image& frame =
        Kit::Panel(root, "imageFrame", Place::TopLeft(Pad, Pad, FrameSize, FrameSize), {Theme::White, Theme::White, 28});
    frame.SetGradient(std::nullopt); // the category's colour
    frame.SetRaycastTarget(false);
    row.imageFrame = &frame;
    row.resourceImage = &Kit::Icon(frame.gameObject(), "resourceImage", Place::Centre(FrameSize - 20, FrameSize - 20), nullptr);

    Kit::Panel(root, "TitlePlate", Place::Row(Pad, m.plateHeight, TextLeft, Pad), Theme::PlateLook)
        .SetRaycastTarget(false);
    row.title = &Kit::Label(root, "title", Place::Row(Pad, m.plateHeight, TextLeft + 20, Pad + CountWidth), "",
                            {Theme::TextHeading - 4, Theme::White, true});
    row.title->SetWrap(false);
    row.title->SetMinScale(0.7f);
    row.countLable = &Kit::Label(root, "countLable", Place::TopRight(Pad + 20, Pad, CountWidth - 20, m.plateHeight), "x1",
                                 {Theme::TextBody, Theme::White, true, Theme::TextAlign::Right});
    row.countLable->SetWrap(false);
    row.countLable->SetMinScale(0.6f);
    row.description =
        &Kit::Label(root, "description", Place::Row(m.descriptionTop, m.descriptionHeight, TextLeft + 4, Pad), "",
                    {26, Theme::MossSoft, false, Theme::TextAlign::Left, Theme::TextVAlign::Middle});
    row.description->SetWrap(false);
    row.description->SetMinScale(0.7f);

    // The numbers a player decides with: what is owned and what it makes (side by side: a clicker
    // owns nothing and its press's yield takes the place), each as wide as its words, then how far
    // the cycle has come, its bar taking the rest of the line.
    Engine::GameObject& info = Kit::Box(root, "Info", Place::Row(m.infoTop, m.infoHeight, TextLeft + 4, LineRight));
    info.AddComponent<InfoLine>();
    row.owned = &Kit::Label(info, "owned", Place::Sized(OwnedWidth, m.infoHeight), "",
                            {28, Theme::Moss, true, Theme::TextAlign::Left});
    row.owned->SetWrap(false);
    row.owned->SetMinScale(0.6f);
    row.output = &Kit::Label(info, "output", Place::Sized(OutputWidth, m.infoHeight), "",
                             {28, Theme::LeafDeep, true, Theme::TextAlign::Left});
    row.output->SetWrap(false);
    row.output->SetMinScale(0.55f);
    row.progress = &Kit::Bar(info, "progress", Place::Sized(OutputWidth, m.infoHeight - 8));
    if (auto* fill = row.progress->fillRect()->gameObject().GetComponent<Engine::Image>())
        fill->SetGradient(std::nullopt); // the category's colour
    row.timeLeft = &Kit::Label(row.progress->gameObject(), "timeLeft", Place::Fill(), "00:00:00.0",
                               {24, Theme::Moss, true, Theme::TextAlign::Center});
    row.timeLeft->SetWrap(false);
    row.timeLeft->SetMinScale(0.65f);

    Engine::GameObject& costs = Kit::Box(root, "costPanel", Place::Row(m.costsTop, m.tagHeight, Pad, LineRight));
    costs.AddComponent<CostLine>();
    row.costPanel = &Kit::Rect(costs);
    row.costSlotTemplate = [tag = m.tagHeight](Engine::GameObject& parent) -> Engine::GameObject& {
        return CardParts::PriceTag(parent, tag);
    };

    row.actionButton =
        &Kit::LeafButton(root, "actionButton", Place::BottomRight(Pad, Pad, ButtonWidth, m.buttonHeight), "Grow").button;
}

} // namespace Verdalune::Templates
