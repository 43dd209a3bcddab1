/*
 * Makes one price line from the template and returns a record pointing at its text. Amount and
 * shown state keep their defaults, so the price counts as not yet written. The record only points
 * at the text; the slot object holds it.
 */
#include "ui/CostPanelSlot.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "model/Extensions.h"
#include "ui/NameTip.h"

namespace Verdalune::UI {

CostPanelSlot CostPanelSlot::Create(const Template& slotTemplate, Engine::GameObject& parent,
                                    Model::ForestResources resource) {
    Engine::GameObject& slot = slotTemplate(parent);
    slot.SetName("CostPanelSlot_" + Utils::Extensions::Readable(resource));
    if (auto* tip = slot.GetComponent<NameTip>()) tip->SetName(Utils::Extensions::Description(resource));
    CostPanelSlot entry;
    entry.costText = slot.GetComponentInChildren<Engine::Text>(true);
    entry.resource = resource;
    return entry;
}

} // namespace Verdalune::UI
