#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "ui/LocationButton.h"

namespace Verdalune::Templates {

namespace {
constexpr float Width = 180, Height = 136, MarkerWidth = 150, MarkerHeight = 116, IconSize = 96;
}

// One tab: the panel's icon; while its panel is shown a soft white pill glows behind it.
void BuildLocationButton(Engine::GameObject& root) {
    auto& location = root.AddComponent<UI::LocationButton>();
    Kit::Root(root, Kit::Place::Sized(Width, Height));
    // Clear: the whole tab takes the tap.
    auto& hit = root.AddComponent<Engine::Image>();
    hit.SetColor(Theme::Clear);

    Engine::Image& marker = Kit::Panel(root, "_Selection", Kit::Place::Centre(MarkerWidth, MarkerHeight),
                                       {Theme::White, Theme::Hex(0xEFE4C8), 40});
    marker.SetShadow(Theme::Hex(0xFFF3C4, 0.55f), 28, {0, 0});
    marker.SetRaycastTarget(false);
    location._Selection = &marker;
    location._Icon = &Kit::Icon(root, "_Icon", Kit::Place::Centre(IconSize, IconSize), nullptr);

    auto& button = root.AddComponent<Engine::Button>();
    button.SetTargetGraphic(location._Icon);
    location._MainButton = &button;
}

} // namespace Verdalune::Templates
