#include "templates/CardParts.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "templates/Kit.h"
#include "ui/NameTip.h"

namespace Verdalune::Templates::CardParts {

using Kit::Place;

Engine::Image& RimmedCard(Engine::GameObject& root, float rim) {
    // The two radii differ by exactly `rim`, which keeps the band even round the corners: a rim of
    // 8 gives RadiusCard + 4 outside and RadiusCard - 4 inside.
    Engine::Image& outer = Kit::Panel(root, "backgroundImage", Place::Fill(),
                                      {Theme::White, Theme::White, Theme::RadiusCard + rim / 2, true});
    outer.SetGradient(std::nullopt); // one colour: the state's
    Kit::Panel(root, "Card", Place::Fill(rim, rim, rim, rim),
               {Theme::Parchment, Theme::ParchmentLow, Theme::RadiusCard - rim / 2});
    return outer;
}

Engine::GameObject& PriceTag(Engine::GameObject& parent, float height) {
    Theme::PanelLook look = Theme::PlateLook;
    look.radius = height / 2;
    Engine::Image& plate = Kit::Panel(parent, "CostPanelSlot", Place::Sized(200, height), look);
    plate.SetRaycastTarget(false);
    Engine::Text& text = Kit::Label(plate.gameObject(), "costText", Place::Fill(18, 0, 22, 0), "",
                                    {Theme::TextSmall - 2, Theme::White, false, Theme::TextAlign::Left});
    text.SetWrap(false);
    text.SetMinScale(0.6f);
    // As wide as its words and their air (CostLine), or less where the line is short, the words shrunk
    // to fit; resting on it names the resource.
    plate.gameObject().AddComponent<UI::NameTip>();
    return plate.gameObject();
}

} // namespace Verdalune::Templates::CardParts
