#pragma once

#include "model/CostModel.h"

struct Calculations {
    // Price, in costModel.Resource, of `additionalCount` more units when
    // `currentCount` are owned: the k-th unit ever bought costs k x base x modifier.
    static double CalculateCost(const Verdalune::Model::CostModel& costModel, double currentCount,
                                double additionalCount, float forestModifier);
};
