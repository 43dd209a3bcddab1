#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "templates/ChipLook.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "ui/FilterButton.h"

namespace Verdalune::Templates {

namespace {
constexpr float Height = 72, Ring = 6;

Engine::Image& OutOfLayout(Engine::Image& image) {
    image.gameObject().AddComponent<Engine::LayoutElement>().ignoreLayout = true;
    return image;
}
} // namespace

// A dark chip with the category's name; while its filter is applied it turns
// cream with dark words, a ring in the category's colour round it.
void BuildFilterButton(Engine::GameObject& root) {
    auto& filter = root.AddComponent<UI::FilterButton>();
    Kit::Root(root, Kit::Place::Sized(160, Height));

    Engine::Image& ring = OutOfLayout(Kit::Panel(root, "selectedImage", Kit::Place::Fill(-Ring, -Ring, -Ring, -Ring),
                                                 {Theme::White, Theme::White, Height / 2 + Ring}));
    ring.SetGradient(std::nullopt); // the category's colour
    ring.SetRaycastTarget(false);
    filter.selectedImage = &ring;
    Theme::PanelLook look = Theme::ChipLook;
    look.radius = Height / 2;
    Engine::Image& face = OutOfLayout(Kit::Panel(root, "Face", Kit::Place::Fill(), look));

    auto& button = root.AddComponent<Engine::Button>();
    button.SetTargetGraphic(&face);
    filter._MainButton = &button;
    filter._TextLabel = &Kit::Label(root, "_TextLabel", Kit::Place::Fill(), "",
                                    {Theme::TextSmall, Theme::Cream, true, Theme::TextAlign::Center});
    filter._TextLabel->SetWrap(false);
    auto& chip = root.AddComponent<ChipLook>();
    chip.ring = &ring;
    chip.face = &face;
    chip.label = filter._TextLabel;

    // As wide as the name and some air on both sides.
    auto& fit = root.AddComponent<Engine::HorizontalLayoutGroup>();
    fit.padding = {18, 18, 0, 0};
    fit.childControlWidth = true;
}

} // namespace Verdalune::Templates
