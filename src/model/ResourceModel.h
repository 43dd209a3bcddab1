#pragma once

#include "model/ForestResources.h"

namespace Verdalune::Model {

// An amount of one resource: profits, task and travel needs, awards, limits, costs.
struct ResourceModel {
    ForestResources Resource = ForestResources::None;
    double Amount = 0.0;

    constexpr ResourceModel() = default;
    constexpr ResourceModel(ForestResources resource, double amount) : Resource(resource), Amount(amount) {}

    constexpr bool operator==(const ResourceModel&) const = default;
};

} // namespace Verdalune::Model
