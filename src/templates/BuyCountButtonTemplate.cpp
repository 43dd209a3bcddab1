#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "ui/BuyCountButton.h"

namespace Verdalune::Templates {

namespace {
constexpr float Height = 84;
}

// The toolbar's right end: a wood pill with the quantity a press buys. Away
// from the Forest panel the screen's layout hides it (its group).
void BuildBuyCountButton(Engine::GameObject& root) {
    auto& buyCount = root.AddComponent<UI::BuyCountButton>();
    const Theme::Region strip = Theme::BuyCountStrip;
    Kit::Root(root, Kit::Place::Of({strip.left, strip.top + (strip.height - Height) / 2, strip.width, Height}));
    Theme::PanelLook look = Theme::WoodLook;
    look.radius = Height / 2;
    Engine::Image& face = Kit::Paint(root.AddComponent<Engine::Image>(), look);
    root.AddComponent<Engine::CanvasGroup>();
    auto& button = root.AddComponent<Engine::Button>();
    button.SetTargetGraphic(&face);
    buyCount._MainButton = &button;
    buyCount._Count = &Kit::Label(root, "_Count", Kit::Place::Fill(Theme::Gap, 0, Theme::Gap, 4), "x1",
                                  {Theme::TextCaption, Theme::Cream, true, Theme::TextAlign::Center});
}

} // namespace Verdalune::Templates
