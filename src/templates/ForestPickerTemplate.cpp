#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "features/reset/ForestPicker.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "templates/ResetLook.h"

namespace Verdalune::Templates {

namespace {

using ResetLook::ContentWidth;
using ResetLook::ForestCardHeight;
using ResetLook::FrameRim;

// The picture (480 x 300) in its frame on the left, the details on the right,
// with room for every line the highest detail level writes.
constexpr float FrameInset = 18, DetailInset = 16;
constexpr float PictureHeight = 340, PictureWidth = PictureHeight * 480 / 300;
constexpr float DetailLineSpacing = 0.8f;

constexpr Theme::TextLook DetailText{Theme::TextSmall, Theme::Moss, false, Theme::TextAlign::Left,
                                     Theme::TextVAlign::Top};
constexpr Theme::TextLook NameText{40, Theme::Moss, true, Theme::TextAlign::Center};
constexpr Theme::PanelLook RibbonLook{Theme::Parchment, Theme::ParchmentLow, 30, true, Theme::WoodLight, 3};
// Behind the card and a little larger: a gold rim around the picked one.
constexpr Theme::PanelLook FrameLook{Theme::Gold, Theme::GoldDeep, Theme::RadiusCard + FrameRim, false};
constexpr Theme::PanelLook PictureFrameLook{Theme::WoodLight, Theme::Wood, Theme::RadiusInset + 6, true};

} // namespace

// A forest: its picture in a wood frame on the card's left with its name on a
// ribbon, how it bends the economy on the right; a gold rim when picked.
void BuildForestPicker(Engine::GameObject& root) {
    auto& picker = root.AddComponent<UI::Reset::ForestPicker>();
    Kit::Root(root, Kit::Place::Sized(ContentWidth, ForestCardHeight));
    picker._SelectionFrame =
        &Kit::Panel(root, "_SelectionFrame", Kit::Place::Fill(-FrameRim, -FrameRim, -FrameRim, -FrameRim), FrameLook);
    picker._SelectionFrame->SetRaycastTarget(false);
    Engine::Image& card = Kit::Card(root, "_MainButton", Kit::Place::Fill());
    Engine::GameObject& face = card.gameObject();
    picker._MainButton = &face.AddComponent<Engine::Button>();
    picker._MainButton->SetTargetGraphic(&card);
    Engine::Image& frame =
        Kit::Panel(face, "PictureFrame", Kit::Place::Left(FrameInset, PictureWidth + 12, PictureHeight + 12),
                   PictureFrameLook);
    frame.SetRaycastTarget(false);
    picker._ForestImage = &Kit::Icon(frame.gameObject(), "_ForestImage", Kit::Place::Fill(6, 6, 6, 6), nullptr);
    picker._ForestImage->SetCornerRadius(Theme::RadiusInset);
    Engine::Image& ribbon =
        Kit::Panel(frame.gameObject(), "NameRibbon",
                   Kit::Place::BottomLeft(24, 22, 300 + 160 * (Kit::TextScale(root) - 1), 72 * Kit::TextScale(root)),
                   RibbonLook);
    ribbon.SetRaycastTarget(false);
    picker._ForestName = &Kit::Label(ribbon.gameObject(), "_ForestName", Kit::Place::Fill(12, 0, 12, 0), "", NameText);
    // One line: a long name shrinks rather than wraps.
    picker._ForestName->SetWrap(false);
    picker._ForestName->SetMinScale(0.7f);
    constexpr float detailsLeft = FrameInset + PictureWidth + 12 + 28;
    picker._ForestDetailedInformations =
        &Kit::Label(face, "_ForestDetailedInformations",
                    Kit::Place::Fill(detailsLeft, DetailInset, 24, DetailInset), "", DetailText);
    picker._ForestDetailedInformations->SetLineSpacing(DetailLineSpacing);
}

} // namespace Verdalune::Templates
