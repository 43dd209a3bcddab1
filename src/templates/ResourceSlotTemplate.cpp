#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "templates/ResourceSlotLook.h"
#include "ui/ResourceSlot.h"

namespace Verdalune::Templates {

namespace Look = ResourceSlotLook;

// A dark well with the amount (its inline icon first) in cream. The slot's
// position is its left edge, where the amount starts: the gain texts are placed
// from there.
void BuildResourceSlot(Engine::GameObject& root) {
    auto& slot = root.AddComponent<UI::ResourceSlot>();
    Kit::Root(root, Kit::Place::Sized(400, Look::Height)).SetPivot({0, 0.5f});
    Kit::Panel(root, "Well", Kit::Place::Fill(-Look::Bleed, 0, 0, 0), Look::WellLook).SetRaycastTarget(false);
    Engine::Text& amount = Kit::Label(root, "resourceText", Kit::Place::Fill(), "", Look::AmountText);
    amount.SetWrap(false);
    slot.resourceText = &amount;
}

} // namespace Verdalune::Templates
