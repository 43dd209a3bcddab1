/*
 * Hands out one fixed set of resource keys for membership tests.
 */
#pragma once

#include "model/ForestResources.h"
#include "utils/OrderedSet.h"

namespace Verdalune::Utils {

// Resources the resources panel never shows.
struct HiddenResources {
    static const OrderedSet<Model::ForestResources>& Hiddens() {
        // Built on the first call and shared afterwards, so the returned reference stays valid
        // between calls.
        static const OrderedSet<Model::ForestResources> hiddens{
            Model::ForestResources::ResetKnowledge, Model::ForestResources::ForestCurse,
            Model::ForestResources::None, Model::ForestResources::Giant};
        return hiddens;
    }
};

} // namespace Verdalune::Utils
