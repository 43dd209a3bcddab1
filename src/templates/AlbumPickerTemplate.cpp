#include "art/ArtNames.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "features/album/AlbumPicker.h"
#include "templates/AlbumLook.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"

namespace Verdalune::Templates {

namespace {

using AlbumLook::PickerHeight;
using AlbumLook::PickerWidth;
using UI::Story::AlbumPicker;

constexpr Theme::PanelLook NameLook{Theme::Parchment, Theme::ParchmentLow, 34, true, Theme::WoodLight, 3};
constexpr Theme::TextLook NameText{40, Theme::Moss, true, Theme::TextAlign::Center};

} // namespace

// One forest: its picture edge to edge (the picture has its own carved frame),
// its name on a parchment ribbon, or the lock.
void BuildAlbumPicker(Engine::GameObject& root) {
    auto& picker = root.AddComponent<AlbumPicker>();
    // Its top edge is its pivot: the list places cards by their top edges, and the
    // chosen one hangs from the pivot at the top of the window.
    Kit::Root(root, Kit::Place::Top(0, PickerWidth, PickerHeight)).SetPivot({0.5f, 1});
    picker._LayoutElement = &root.AddComponent<Engine::LayoutElement>();
    picker._LayoutElement->preferredWidth = PickerWidth;
    picker._LayoutElement->preferredHeight = PickerHeight;

    Engine::GameObject& face = Kit::Box(root, "_MainButton", Kit::Place::Fill());
    Engine::Image& hit = face.AddComponent<Engine::Image>();
    hit.SetColor(Theme::Clear);
    picker._MainButton = &face.AddComponent<Engine::Button>();
    picker._MainButton->SetTargetGraphic(&hit);
    picker._ForestImage = &Kit::Icon(face, "_ForestImage", Kit::Place::Fill(), nullptr);
    picker._ForestImage->SetShadow(Theme::ShadowColor, Theme::ShadowBlur, Theme::ShadowOffset);
    picker._ForestImage->SetCornerRadius(Theme::RadiusCard);
    picker._NameBackground =
        &Kit::Panel(face, "_NameBackground",
                    Kit::Place::BottomLeft(34, 30, 300 + 160 * (Kit::TextScale(root) - 1), 74 * Kit::TextScale(root)),
                    NameLook);
    picker._NameBackground->SetRaycastTarget(false);
    picker._ForestName = &Kit::Label(picker._NameBackground->gameObject(), "_ForestName",
                                     Kit::Place::Fill(12, 0, 12, 0), "", NameText);
    // One line: a long name shrinks rather than wraps.
    picker._ForestName->SetWrap(false);
    picker._ForestName->SetMinScale(0.7f);
    picker._LockImage = &Kit::Icon(face, "_LockImage", Kit::Place::Centre(120, 120),
                                   Kit::Sprite(root, Art::ForestUiAtlas, Art::LockIcon));
}

} // namespace Verdalune::Templates
