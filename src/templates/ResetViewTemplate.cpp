// The spirit migration's journey: a full-screen view in the forest palette over
// the whole game, its title and the forest points at the top, one of four
// screens in the middle and the wood step bar at the foot to move between them.
// The upgrade cards (UpgradePickerTemplate.cpp) and the forest cards
// (ForestPickerTemplate.cpp), which are the forests' pictures, stack on two of them.

#include "art/ArtNames.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "features/reset/ResetView.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "templates/ResetLook.h"

namespace Verdalune::Templates {

namespace {

using ResetLook::CardGap;
using ResetLook::ContentWidth;
using ResetLook::ForestCardHeight;
using ResetLook::FrameRim;
using ResetLook::UpgradeCardHeight;
using UI::Reset::ResetView;

// The view, top to bottom: the title and the points, the screen shown, the step bar.
constexpr float HeaderHeight = 250, StepBarHeight = 150;
constexpr float ScreensTop = HeaderHeight, ScreensBottom = Theme::ScreenMargin + StepBarHeight + Theme::Gap;
constexpr float ScreenHeadingHeight = 80;
constexpr float ChosenLineHeight = 58;

static_assert(ScreenHeadingHeight + 3 * UpgradeCardHeight + 2 * CardGap <=
                  Theme::ScreenHeight - ScreensTop - ScreensBottom,
              "three upgrade cards fit on their screen");
static_assert(ScreenHeadingHeight + ChosenLineHeight + FrameRim + 3 * ForestCardHeight + 2 * CardGap <=
                  Theme::ScreenHeight - ScreensTop - ScreensBottom,
              "three forest cards fit on their screen");

constexpr Theme::TextLook ViewTitle{56, Theme::Cream, true, Theme::TextAlign::Center};
constexpr Theme::TextLook ScreenHeading{Theme::TextHeading, Theme::Cream, true, Theme::TextAlign::Center};
constexpr Theme::TextLook PointsText{40, Theme::Moss, true, Theme::TextAlign::Center};
constexpr Theme::TextLook JourneyText{40, Theme::Moss, false, Theme::TextAlign::Center};
constexpr Theme::TextLook AwardText{40, Theme::LeafDeep, true, Theme::TextAlign::Center};
constexpr Theme::TextLook StepCaption{Theme::TextBody, Theme::White, true, Theme::TextAlign::Center};
constexpr Theme::TextLook ChosenText{Theme::TextBody, Theme::CreamSoft, false, Theme::TextAlign::Right};
constexpr Theme::TextLook ChosenName{Theme::TextBody, Theme::Gold, true};

// The cards, stacked from `top` down to the screen's foot, scrolling when the player's
// text size makes them taller than that. The list reaches a picked card's rim further
// out on every side, so the rim is not clipped.
Engine::Transform& Cards(Engine::GameObject& screen, std::string name, float top) {
    const Kit::ScrollList list = Kit::List(screen, "Cards", Kit::Place::Fill(-FrameRim, top - FrameRim, -FrameRim, 0),
                                           CardGap, {FrameRim, FrameRim, FrameRim, FrameRim});
    list.content.gameObject().SetName(std::move(name));
    return list.content;
}

Engine::GameObject& SubScreen(Engine::GameObject& parent, std::string name, std::string heading, float s) {
    Engine::GameObject& screen =
        Kit::Box(parent, std::move(name), Kit::Place::Fill(Theme::ScreenMargin, ScreensTop, Theme::ScreenMargin,
                                                           ScreensBottom));
    Kit::Label(screen, "Heading", Kit::Place::Row(0, ScreenHeadingHeight * s), std::move(heading), ScreenHeading);
    screen.SetActive(false);
    return screen;
}

// The journey card's lines, top to bottom, each as tall as its words at the player's text size.
void EntryScreen(Engine::GameObject& screen, ResetView& view, float s) {
    const float heading = ScreenHeadingHeight * s;
    const float farewellTop = 400, farewell = 70 * s, timeTop = farewellTop + farewell + 30, time = 160 * s;
    const float dividerTop = timeTop + time + 30, awardTop = dividerTop + 30, award = 160 * s;
    const float onwardTop = awardTop + award + 20, onward = 60 * s * s, cardHeight = onwardTop + onward + 40;
    // In the middle of the room below the heading.
    const float room = Theme::ScreenHeight - ScreensTop - ScreensBottom - heading;
    Engine::Image& card = Kit::Card(screen, "JourneyCard",
                                    Kit::Place::Top(heading + (room - cardHeight) / 2, ContentWidth, cardHeight));
    Engine::GameObject& face = card.gameObject();
    // The migration's own sign, as the hero of the screen.
    constexpr int resetKnowledge = static_cast<int>(Model::ForestResources::ResetKnowledge);
    Kit::Icon(face, "Icon", Kit::Place::Top(64, 300, 300),
              Kit::Sprite(face, Art::BigPictureAtlases[Art::BigPictureAtlasIndex(resetKnowledge)],
                          Art::BigIconName("ResetKnowledge")));
    Kit::Label(face, "Farewell", Kit::Place::Row(farewellTop, farewell, Theme::Padding, Theme::Padding),
               "The spirit leaves this forest", {Theme::TextHeading, Theme::Moss, true, Theme::TextAlign::Center});
    view._TimeSpentInForestText = &Kit::Label(face, "_TimeSpentInForestText",
                                              Kit::Place::Row(timeTop, time, Theme::Padding, Theme::Padding), "",
                                              JourneyText);
    Kit::Panel(face, "Divider", Kit::Place::Top(dividerTop, 520, 4), {Theme::WoodLight, Theme::WoodLight, 2})
        .SetRaycastTarget(false);
    view._PointsAwardText = &Kit::Label(face, "_PointsAwardText",
                                        Kit::Place::Row(awardTop, award, Theme::Padding, Theme::Padding), "", AwardText);
    Kit::Label(face, "Onward", Kit::Place::Row(onwardTop, onward, Theme::Padding, Theme::Padding),
               "Spend your points on upgrades, then choose a forest.", Theme::SmallText)
        .SetAlignment(Theme::TextAlign::Center);
}

void ForestScreen(Engine::GameObject& screen, ResetView& view, float s) {
    const float heading = ScreenHeadingHeight * s, line = ChosenLineHeight * s;
    Engine::GameObject& chosen = Kit::Box(screen, "ChosenForest", Kit::Place::Row(heading, line));
    Kit::Label(chosen, "ChosenLabel", Kit::Place::Left(0, ContentWidth / 2 - 8, line), "Chosen forest:", ChosenText);
    view._SelectedForestText = &Kit::Label(chosen, "_SelectedForestText",
                                           Kit::Place::Right(0, ContentWidth / 2 - 8, line), "none yet", ChosenName);
    view._ForestPickerContent = &Cards(screen, "_ForestPickerContent", heading + line + FrameRim);
}

void SummaryScreen(Engine::GameObject& screen, ResetView& view, float s) {
    constexpr float pictureWidth = ContentWidth - 2 * Theme::Padding, pictureHeight = pictureWidth * 300 / 480;
    // Larger words: the name and the note take more room, the card as much more.
    const float heading = ScreenHeadingHeight * s, name = 80 * s, carried = 110 * s;
    const float cardHeight = 1180 + name - 80 + carried - 110;
    Engine::Image& card = Kit::Card(screen, "SummaryCard", Kit::Place::Top(heading + 20, ContentWidth, cardHeight));
    Engine::GameObject& face = card.gameObject();
    view._ChosenForestSummaryImage =
        &Kit::Icon(face, "_ChosenForestSummaryImage", Kit::Place::Top(Theme::Padding, pictureWidth, pictureHeight),
                   nullptr);
    view._ChosenForestSummaryImage->SetCornerRadius(Theme::RadiusInset);
    view._ChosenForestSummaryText =
        &Kit::Label(face, "_ChosenForestSummaryText",
                    Kit::Place::Row(Theme::Padding * 2 + pictureHeight, name, Theme::Padding, Theme::Padding), "",
                    {Theme::TextTitle, Theme::Moss, true, Theme::TextAlign::Center});
    Kit::Label(face, "Carried", Kit::Place::Row(Theme::Padding * 2 + pictureHeight + name + 10, carried, 60, 60),
               "Your permanent upgrades and forest points travel with you.", Theme::SecondaryText)
        .SetAlignment(Theme::TextAlign::Center);
    view._ConfirmResetButton =
        &Kit::LeafButton(face, "_ConfirmResetButton", Kit::Place::Bottom(48, 700, 130), "Begin the migration").button;
}

} // namespace

void BuildResetView(Engine::GameObject& root) {
    auto& view = root.AddComponent<ResetView>();
    Kit::Root(root, Kit::Place::Fill());
    // The forest itself, taking every tap so nothing of the game behind can be reached.
    Kit::Panel(root, "Background", Kit::Place::Fill(), Theme::BackgroundLook);
    constexpr float glows[][3] = {{220, 320, 460}, {900, 900, 520}, {300, 1500, 560}};
    for (const auto& [x, y, d] : glows) {
        Engine::Image& glow = Kit::Panel(root, "Glow", Kit::Place::TopLeft(x - d / 2, y - d / 2, d, d),
                                         {Theme::GlowHaze, Theme::GlowHaze, d / 2});
        glow.SetShadow(Theme::Glow, d * 0.5f, {0, 0});
        glow.SetRaycastTarget(false);
    }

    // The title as tall as its words at the player's text size, the badge under it, both in the header.
    const float s = Kit::TextScale(root);
    const float titleTop = 44 - 30 * (s - 1), titleHeight = 76 * s;
    Kit::Label(root, "Title", Kit::Place::Top(titleTop, ContentWidth, titleHeight), "Spirit Migration", ViewTitle);
    Engine::Image& badge =
        Kit::Panel(root, "PointsBadge", Kit::Place::Top(titleTop + titleHeight + 18, 560, 88), Theme::GoldLook);
    badge.SetRaycastTarget(false);
    view._ResetPointsText =
        &Kit::Label(badge.gameObject(), "_ResetPointsText", Kit::Place::Fill(24, 0, 24, 0), "", PointsText);

    Engine::GameObject& entry = SubScreen(root, "EntryScreen", "Your journey", s);
    EntryScreen(entry, view, s);
    Engine::GameObject& upgrades = SubScreen(root, "UpgradeScreen", "Permanent upgrades", s);
    view._UpgradePickerContent = &Cards(upgrades, "_UpgradePickerContent", ScreenHeadingHeight * s);
    Engine::GameObject& forests = SubScreen(root, "ForestScreen", "Choose your new forest", s);
    ForestScreen(forests, view, s);
    Engine::GameObject& summary = SubScreen(root, "SummaryScreen", "Ready to travel", s);
    SummaryScreen(summary, view, s);
    view._Screens = {&entry, &upgrades, &forests, &summary};

    // The steps of the journey, free to take in any order; the summary waits for a forest.
    Engine::Image& bar = Kit::Panel(root, "StepBar", Kit::Place::Bottom(Theme::ScreenMargin, ContentWidth, StepBarHeight),
                                    Theme::WoodLook);
    constexpr float stepWidth = (ContentWidth - 5 * Theme::Gap) / 4, stepHeight = StepBarHeight - 2 * 20;
    const auto step = [&](int i, std::string name, std::string caption) {
        // The gold rim of the step shown, behind its button.
        constexpr float rim = 7;
        Engine::Image& mark = Kit::Panel(
            bar.gameObject(), "StepMark",
            Kit::Place::Left(Theme::Gap + i * (stepWidth + Theme::Gap) - rim, stepWidth + 2 * rim, stepHeight + 2 * rim),
            {Theme::Gold, Theme::GoldDeep, stepHeight / 2 + rim});
        mark.SetRaycastTarget(false);
        mark.gameObject().SetActive(false);
        view._StepMarks[static_cast<std::size_t>(i)] = &mark.gameObject();
        Kit::LabeledButton button =
            Kit::LeafButton(bar.gameObject(), std::move(name),
                            Kit::Place::Left(Theme::Gap + i * (stepWidth + Theme::Gap), stepWidth, stepHeight),
                            std::move(caption));
        Kit::Style(button.caption, StepCaption);
        Kit::Root(button.caption.gameObject(), Kit::Place::Fill(6, 0, 6, 0));
        return &button.button;
    };
    Kit::OnClick(*step(0, "EntryButton", "Journey"), [&view] { view.ShowEntryScreen(); });
    Kit::OnClick(*step(1, "UpgradeButton", "Upgrades"), [&view] { view.ShowUpgradeScreen(); });
    Kit::OnClick(*step(2, "ForestButton", "Forests"), [&view] { view.ShowForsetScreen(); });
    view._SummaryButton = step(3, "_SummaryButton", "Summary");
    Kit::OnClick(*view._SummaryButton, [&view] { view.ShowSummaryScreen(); });
}

} // namespace Verdalune::Templates
