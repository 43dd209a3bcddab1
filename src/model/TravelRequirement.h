#pragma once

#include "model/ForestResources.h"

namespace Verdalune::Model {

// One payment the player must make before the spirit can migrate.
struct TravelRequirement {
    ForestResources ResourceNeeded = ForestResources::None;
    double AmountNeeded = 0.0;
    bool Bought = false;

    TravelRequirement() = default;
    TravelRequirement(ForestResources resource, double amount) : ResourceNeeded(resource), AmountNeeded(amount) {}

    bool operator==(const TravelRequirement&) const = default;
};

} // namespace Verdalune::Model
