#pragma once
// One price line of a generator row: the text that shows it, the price of the
// next purchase in its resource, and whether the balance covers it.

#include "model/ForestResources.h"

namespace Verdalune::Engine {
class Text;
}

namespace Verdalune::UI {

struct CostPanelSlot {
    static constexpr std::string_view TypeName = "Verdalune.UI.CostPanelSlot";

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
