/*
 * Prices a purchase as the difference of two triangular sums, without looping over the units.
 */
#include "model/Calculations.h"

double Calculations::CalculateCost(const Verdalune::Model::CostModel& costModel, double currentCount,
                                   double additionalCount, float forestModifier) {
    const double c = currentCount;
    const double a = additionalCount;
    const double b = costModel.BaseCost * static_cast<double>(forestModifier);
    // With b = 10, c = 2, a = 3: hi = 5 x 30 = 150, lo = 15 x 2 = 30, and the price 120 is 30 + 40
    // + 50.
    const double hi = (c + a) * ((b + (c + a) * b) * 0.5);
    const double lo = ((b + b * c) * 0.5) * c;
    return hi - lo;
}
