#pragma once
// One price line of a generator row or a knowledge card: the text that shows it,
// the price (of the next purchase) in its resource, and whether the balance covers it.

#include "model/ForestResources.h"

#include <functional>

namespace Verdalune::Engine {
class GameObject;
class Text;
}

namespace Verdalune::UI {

struct CostPanelSlot {
    static constexpr std::string_view TypeName = "Verdalune.UI.CostPanelSlot";

    // Builds one slot under its parent and returns it (the template's maker).
    using Template = std::function<Engine::GameObject&(Engine::GameObject& parent)>;
    // A slot for `resource`'s price made by `slotTemplate` under `parent`, named after
    // the resource, its text the first one inside it.
    static CostPanelSlot Create(const Template& slotTemplate, Engine::GameObject& parent, Model::ForestResources resource);

    Engine::Text* costText = nullptr;
    double amount = 0;
    bool canBuy = false;
    Model::ForestResources resource = Model::ForestResources::None;

    // What costText shows now, so that an unchanged price is not written again.
    double shownAmount = 0;
    bool shownGreyed = false;
    bool shown = false;
};

} // namespace Verdalune::UI
