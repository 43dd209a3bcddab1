#include "art/ArtNames.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "features/knowledge/WispKnowledgePanel.h"
#include "templates/CardParts.h"
#include "templates/CostLine.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"

namespace Verdalune::Templates {

using Kit::Place;

namespace {

// Compact: the panel area under the story and the task strip shows one card and a half
// (at 100 %; larger text sizes make the card taller).
constexpr float Pad = 26;
constexpr float Rim = 8;            // the state's colour around the card
constexpr float FrameSize = 160;    // the item's picture
constexpr float BadgeSize = 70;     // on the picture's lower right corner
constexpr float TextLeft = Pad + FrameSize + 20;
constexpr float PlateHeight = 62, DescriptionHeight = 112; // three lines
constexpr float ButtonWidth = 240, ButtonHeight = 90;
constexpr float SlotHeight = 58;

// The card's lines at the player's text size (`s`, 1 at 100 %): the name's plate that much
// taller, the description more (larger words take more lines too), the foot a little.
struct Metrics {
    float plateHeight, descriptionTop, descriptionHeight, buttonHeight, slotHeight, height;
};
constexpr Metrics CardMetrics(float s) {
    Metrics m{};
    m.plateHeight = PlateHeight * s;
    m.descriptionTop = Pad + m.plateHeight + 6;
    m.descriptionHeight = DescriptionHeight * s * s;
    m.buttonHeight = ButtonHeight + 20 * (s - 1);
    m.slotHeight = SlotHeight * s;
    m.height = m.descriptionTop + m.descriptionHeight + 2 + m.buttonHeight + Pad;
    return m;
}
static_assert(CardMetrics(1).height == 324, "at 100 % a card is as tall as ever");

} // namespace

// A parchment card framed in the colour of the item's state: the item's picture
// on a deep blue disc with its badge on the corner; the name on a dark plate and
// the effect below it; the price tags in a row along the foot, the leaf button in
// the bottom-right corner.
void BuildWispKnowledgePanel(Engine::GameObject& root) {
    const Metrics m = CardMetrics(Kit::TextScale(root));
    auto& panel = root.AddComponent<UI::WispKnowledgePanel>();
    Kit::Root(root, Place::Sized(Theme::ScreenWidth - 2 * Theme::ScreenMargin, m.height));

    panel.backgroundImage = &CardParts::RimmedCard(root, Rim);

    Engine::Image& frame = Kit::Panel(root, "ImageFrame", Place::TopLeft(Pad, Pad, FrameSize, FrameSize),
                                      {Theme::Hex(0x2B5E74), Theme::Hex(0x1B3F52), FrameSize / 2, false,
                                       Theme::WoodLight, 4});
    frame.SetRaycastTarget(false);
    panel.resourceImage = &Kit::Icon(frame.gameObject(), "resourceImage", Place::Centre(124, 124), nullptr);
    panel.bonuseImage = &Kit::Icon(root, "bonuseImage",
                                   Place::TopLeft(Pad + FrameSize - BadgeSize + 10, Pad + FrameSize - BadgeSize + 10,
                                                  BadgeSize, BadgeSize),
                                   nullptr);
    panel._WispLock = Kit::Sprite(root, Art::ForestUiAtlas, Art::WispLockBadge);
    panel._WispPlus = Kit::Sprite(root, Art::ForestUiAtlas, Art::WispPlusBadge);
    panel._WispBought = Kit::Sprite(root, Art::ForestUiAtlas, Art::WispBoughtBadge);

    Kit::Panel(root, "TitlePlate", Place::Row(Pad, m.plateHeight, TextLeft, Pad), Theme::PlateLook)
        .SetRaycastTarget(false);
    panel.title = &Kit::Label(root, "title", Place::Row(Pad, m.plateHeight, TextLeft + 24, Pad + 24), "",
                              {Theme::TextHeading, Theme::White, true});
    panel.title->SetWrap(false);
    panel.title->SetMinScale(0.7f);
    panel.description =
        &Kit::Label(root, "description", Place::Row(m.descriptionTop, m.descriptionHeight, TextLeft + 6, Pad), "",
                    {Theme::TextSmall, Theme::MossSoft, false, Theme::TextAlign::Left, Theme::TextVAlign::Top});

    Engine::GameObject& costs = Kit::Box(
        root, "costPanel", Place::BottomLeft(Pad + 4, Pad + (m.buttonHeight - m.slotHeight) / 2,
                                             Theme::ScreenWidth - 2 * Theme::ScreenMargin - 2 * Pad - ButtonWidth - 2 * Theme::Gap,
                                             m.slotHeight));
    costs.AddComponent<CostLine>().spacing = 12;
    panel.costPanel = &Kit::Rect(costs);
    panel.costSlotTemplate = [slot = m.slotHeight](Engine::GameObject& parent) -> Engine::GameObject& {
        return CardParts::PriceTag(parent, slot);
    };

    panel.actionButton =
        &Kit::LeafButton(root, "actionButton", Place::BottomRight(Pad, Pad, ButtonWidth, m.buttonHeight), "Learn").button;
}

} // namespace Verdalune::Templates
