#include "art/ArtNames.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "features/knowledge/BonusWisp.h"
#include "model/ForestResources.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"

namespace Verdalune::Templates {

using Kit::Place;

namespace {
constexpr float Size = 170;
// Where it first shows: over the right half of the panel area, clear of the toolbar.
constexpr Theme::Region Start{Theme::ScreenWidth - Size - 170, Theme::PanelContent.top + 180, Size, Size};
} // namespace

// A wisp in a soft pale glow: the glow takes the tap.
void BuildBonusWisp(Engine::GameObject& root) {
    root.AddComponent<Core::BonusWisp>();
    Kit::Root(root, Place::Of(Start));
    Engine::Image& glow =
        Kit::Panel(root, "Glow", Place::Fill(), {Theme::Hex(0xDFF6FF, 0.35f), Theme::Hex(0x8FD3E8, 0.25f), Size / 2});
    glow.SetShadow(Theme::Hex(0xCFF3FF, 0.6f), 34, {0, 0});
    const int wisps = static_cast<int>(Model::ForestResources::Wisps);
    Kit::Icon(root, "Icon", Place::Centre(Size - 30, Size - 30),
              Kit::Sprite(root, Art::BigPictureAtlases[static_cast<std::size_t>(Art::BigPictureAtlasIndex(wisps))],
                          Art::BigIconName("Wisps")));
}

} // namespace Verdalune::Templates
