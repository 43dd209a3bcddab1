/*
 * Builds one upgrade card from fixed widths and from heights that grow with the player's text
 * size. All heights are worked out first, top down, because the root needs the total before
 * anything is placed in it. The pieces then go on the card inside that root, and the picker
 * component keeps pointers to those it fills in or reacts to, so they must live as long as it
 * does.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "features/reset/UpgradePicker.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "templates/ResetLook.h"

#include <algorithm>
#include <string>

namespace Verdalune::Templates {

namespace {

using ResetLook::ContentWidth;

// The card's row of forest thumbnails.
constexpr float WorksInWidth = 150, ThumbWidth = 88, ThumbHeight = 55, ThumbGap = 7;

// 32 is the 16 units of air at each end of the well. With eight slots the sum is 32 + 150 + 8 * 95
// = 942; it counts a gap after the last picture too, so the row really needs 7 less. Text size
// plays no part, since the pictures keep their size.
static_assert(32 + WorksInWidth + UI::Reset::UpgradePicker::ForestSlots * (ThumbWidth + ThumbGap) <=
                  ContentWidth - 2 * Theme::Padding,
              "a row of eight forests fits across an upgrade card");

constexpr Theme::TextLook CountText{52, Theme::GoldDeep, true, Theme::TextAlign::Right};
constexpr Theme::TextLook ResourceText{Theme::TextBody, Theme::Moss, true, Theme::TextAlign::Right};
constexpr Theme::TextLook CostText{34, Theme::Moss, true};

} // namespace

// A parchment card: what the upgrade gives on top, the forests it works in, its price and the buy button.
void BuildUpgradePicker(Engine::GameObject& root) {
    // Each line as tall as its words at the player's text size (`s`, 1 at 100 %): the
    // description more (as wide as ever, larger words take more lines too).
    const float s = Kit::TextScale(root);
    // The two columns share the whole width between the pads and meet without a gap, so widening
    // one narrows the other.
    constexpr float pad = Theme::Padding, rightWidth = 330, leftWidth = ContentWidth - 2 * pad - rightWidth;
    const float title = 64 * s, count = 74 * s, name = 56 * s, description = 96 * s * s;
    const float descriptionTop = 24 + title + 4;
    // The well starts under whichever column ends lower. At `s` = 1 the right one ends at 14 + 74
    // + 56 = 144 and the left at 92 + 96 = 188, so the well starts at 200.
    const float wellTop = std::max(14 + count + name, descriptionTop + description) + 12;
    const float wellHeight = ThumbHeight * s + 24, foot = 100 * s;
    // The same offsets are used again in the placements below, so change both together. At `s` =
    // 1: 200 + 79 + 15 + 100 + 26 = 420.
    const float cardHeight = wellTop + wellHeight + 15 + foot + 26;
    auto& picker = root.AddComponent<UI::Reset::UpgradePicker>();
    Kit::Root(root, Kit::Place::Sized(ContentWidth, cardHeight));
    Engine::Image& card = Kit::Card(root, "Card", Kit::Place::Fill());
    Engine::GameObject& face = card.gameObject();
    picker._Title = &Kit::Label(face, "_Title", Kit::Place::TopLeft(pad, 24, leftWidth, title), "", Theme::HeadingText);
    picker._Title->SetWrap(false);
    picker._Title->SetMinScale(0.7f);
    picker._ResourceCount =
        &Kit::Label(face, "_ResourceCount", Kit::Place::TopRight(pad, 14, rightWidth, count), "", CountText);
    picker._ResourceName =
        &Kit::Label(face, "_ResourceName", Kit::Place::TopRight(pad, 14 + count, rightWidth, name), "", ResourceText);
    picker._Description = &Kit::Label(face, "_Description",
                                      Kit::Place::TopLeft(pad, descriptionTop, leftWidth, description), "",
                                      {Theme::TextSmall, Theme::MossSoft, false, Theme::TextAlign::Left,
                                       Theme::TextVAlign::Top});
    Engine::Image& well = Kit::Panel(face, "Forests", Kit::Place::Row(wellTop, wellHeight, pad, pad), Theme::InsetLook);
    well.SetRaycastTarget(false);
    // One line beside the pictures, shrunk where the text size makes it wider than its room.
    Engine::Text& worksIn = Kit::Label(well.gameObject(), "WorksIn",
                                       Kit::Place::Left(16, WorksInWidth, ThumbHeight * s), "Works in:",
                                       {Theme::TextSmall, Theme::MossSoft, true});
    worksIn.SetWrap(false);
    worksIn.SetMinScale(0.6f);
    // Names count from 1 and the array from 0: slot 0 is "Forest_1", at 16 + 150 = 166, and each
    // next one is 95 further right.
    for (int i = 0; i < UI::Reset::UpgradePicker::ForestSlots; ++i) {
        Engine::Image& thumb =
            Kit::Icon(well.gameObject(), "Forest_" + std::to_string(i + 1),
                      Kit::Place::Left(16 + WorksInWidth + i * (ThumbWidth + ThumbGap), ThumbWidth, ThumbHeight),
                      nullptr);
        thumb.SetCornerRadius(8);
        picker._ForestsInUpgradeList[static_cast<std::size_t>(i)] = &thumb;
    }
    // Begins at 166 like the first picture, so it takes the same room as the row; neither is
    // hidden here.
    picker._allText = &Kit::Label(well.gameObject(), "_allText", Kit::Place::Fill(16 + WorksInWidth, 0, 16, 0),
                                  "every forest", {Theme::TextSmall, Theme::Moss, true});
    // The three pads are the left edge, the gap before the 280 wide button and the right edge, so
    // a long price stays clear of the button.
    picker._Cost = &Kit::Label(face, "_Cost", Kit::Place::BottomLeft(pad, 26, ContentWidth - 3 * pad - 280, foot), "",
                               CostText);
    picker._UpgradeButton =
        &Kit::LeafButton(face, "_UpgradeButton", Kit::Place::BottomRight(pad, 26, 280, foot), "Buy").button;
}

} // namespace Verdalune::Templates
