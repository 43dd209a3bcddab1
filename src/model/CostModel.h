#pragma once

#include "model/ForestResources.h"

namespace Verdalune::Model {

// One price line of a generator. The price rule grows linearly with the count
// and does not read CostIncreaseMultiplier; it is kept as catalogue data.
struct CostModel {
    ForestResources Resource = ForestResources::None;
    double BaseCost = 0.0;
    float CostIncreaseMultiplier = 0.0f;

    constexpr CostModel() = default;
    constexpr CostModel(ForestResources resource, double baseCost, float costIncreaseMultiplier)
        : Resource(resource), BaseCost(baseCost), CostIncreaseMultiplier(costIncreaseMultiplier) {}

    constexpr bool operator==(const CostModel&) const = default;
};

} // namespace Verdalune::Model
