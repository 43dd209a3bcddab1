#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "templates/ResourceSlotLook.h"
#include "ui/NameTip.h"
#include "ui/ResourceSlot.h"

namespace Verdalune::Templates {

namespace Look = ResourceSlotLook;
using Kit::Place;

// A dark well: the amount (its inline icon first) in cream, under it the change
// per second and, at the right, the room of the slot's gain text. Resting on it,
// or holding it, names the resource.
void BuildResourceSlot(Engine::GameObject& root) {
    const float s = Kit::TextScale(root);
    const float amountHeight = Look::AmountHeight * s, lowerHeight = Look::LowerHeight * s;
    auto& slot = root.AddComponent<UI::ResourceSlot>();
    root.AddComponent<UI::NameTip>();
    Kit::Root(root, Place::Sized(460, Look::HeightAt(s)));
    Kit::Panel(root, "Well", Place::Fill(), Look::WellLook).SetRaycastTarget(false);
    Engine::Text& amount =
        Kit::Label(root, "resourceText", Place::Row(0, amountHeight, Look::Inset, Look::Inset), "", Look::AmountText);
    amount.SetWrap(false);
    amount.SetMinScale(0.6f);
    slot.resourceText = &amount;
    // Lower line: the rate on the left half, the gain text's room on the right half.
    const Place lowerLeft{{0, 0}, {Look::RateWidth, 0}, {Look::Inset / 2, 4 + lowerHeight / 2},
                          {-Look::Inset - 4, lowerHeight}};
    const Place lowerRight{{Look::RateWidth, 0}, {1, 0}, {-Look::Inset / 2, 4 + lowerHeight / 2},
                           {-Look::Inset - 4, lowerHeight}};
    Engine::Text& rate = Kit::Label(root, "rateText", lowerLeft, "", Look::RateText);
    rate.SetWrap(false);
    rate.SetMinScale(0.6f);
    slot.rateText = &rate;
    slot.gainRoom = &Kit::Rect(Kit::Box(root, "GainRoom", lowerRight));
}

} // namespace Verdalune::Templates
