#include "art/ArtNames.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "ui/GeneratorIncomesPanel.h"

namespace Verdalune::Templates {

using Kit::Place;

namespace {
constexpr float Pad = 30, IconSize = 176, TextLeft = Pad + IconSize + 24, ArrowSize = 64;
constexpr float BadgeWidth = 170, BadgeHeight = 60;
} // namespace

// A parchment card: the resource's picture, name and income per second, its forest
// bonus on a gold badge and the fold arrow; folded out, an inset below lists what
// produces it.
void BuildGeneratorIncomesPanel(Engine::GameObject& root) {
    auto& row = root.AddComponent<UI::GeneratorIncomesPanel>();
    const auto header = static_cast<float>(row.DefaultHeight);
    Kit::Root(root, Place::Sized(Theme::ScreenWidth - 2 * Theme::ScreenMargin, header));
    Kit::Card(root, "Card", Place::Fill()).SetRaycastTarget(false);

    row._ResourceIcon = &Kit::Icon(root, "_ResourceIcon", Place::TopLeft(Pad, (header - IconSize) / 2, IconSize, IconSize),
                                   nullptr);
    const float right = Pad + ArrowSize + Theme::Gap * 2 + BadgeWidth;
    // The name and the income, each as tall as its words at the player's text size, in the header's middle.
    const float s = Kit::TextScale(root);
    const float nameHeight = 64 * s, incomeHeight = 70 * s, between = 14;
    const float nameTop = (header - nameHeight - between - incomeHeight) / 2;
    row._ResourceName =
        &Kit::Label(root, "_ResourceName", Place::Row(nameTop, nameHeight, TextLeft, right), "", Theme::HeadingText);
    row._Income = &Kit::Label(root, "_Income", Place::Row(nameTop + nameHeight + between, incomeHeight, TextLeft, right),
                              "", Theme::BodyText);
    const float badgeHeight = BadgeHeight * s;
    Theme::PanelLook badge = Theme::GoldLook;
    badge.radius = badgeHeight / 2;
    badge.shadow = false;
    const Place badgePlace = Place::TopRight(Pad + ArrowSize + Theme::Gap * 2, (header - badgeHeight) / 2, BadgeWidth,
                                             badgeHeight);
    Kit::Panel(root, "BonusBadge", badgePlace, badge).SetRaycastTarget(false);
    row._TotalBonusAmount = &Kit::Label(root, "_TotalBonusAmount", badgePlace, "x1",
                                        {Theme::TextBody, Theme::Moss, true, Theme::TextAlign::Center});
    row._ArrowDown = Kit::Sprite(root, Art::ForestUiAtlas, Art::ArrowDown);
    row._ArrowUp = Kit::Sprite(root, Art::ForestUiAtlas, Art::ArrowUp);
    row._ArrowImg = &Kit::Icon(root, "_ArrowImg", Place::TopRight(Pad, (header - ArrowSize) / 2, ArrowSize, ArrowSize),
                               row._ArrowDown);
    row._ArrowImg->SetColor(Theme::Moss);

    // The header takes the tap that folds and unfolds.
    Engine::GameObject& fold = Kit::Box(root, "mainButton", Place::Row(0, header));
    auto& hit = fold.AddComponent<Engine::Image>();
    hit.SetColor(Theme::Clear);
    auto& button = fold.AddComponent<Engine::Button>();
    button.SetTargetGraphic(&hit);
    row.mainButton = &button;

    // Grows downwards from under the header as lines are added; the inset keeps clear of the card's edge.
    Engine::GameObject& block =
        Kit::Box(root, "Production", Place::Row(header, static_cast<float>(row.HeightPerLine), Pad, Pad));
    Engine::RectTransform& blockRect = Kit::Rect(block);
    blockRect.SetPivot({0.5f, 1});
    blockRect.SetAnchoredPosition({0, -header});
    Kit::Panel(block, "Inset", Place::Fill(0, 0, 0, Pad), Theme::InsetLook).SetRaycastTarget(false);
    row.productionList = &Kit::Label(block, "productionList", Place::Fill(Pad, 12, Pad, Pad), "",
                                     {Theme::TextSmall, Theme::Moss, false, Theme::TextAlign::Left, Theme::TextVAlign::Top});
    // About one line in every HeightPerLine.
    row.productionList->SetLineSpacing(1.8f);
}

} // namespace Verdalune::Templates
