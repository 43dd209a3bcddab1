#include "model/UpgradeModel.h"

#include "engine/core/Random.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace Verdalune::Model {

namespace {
ForestResources DrawResource() {
    const int i = Engine::Random::Range(0, static_cast<int>(UpgradeModel::PossibleUpgrades.size()));
    return UpgradeModel::PossibleUpgrades[static_cast<std::size_t>(i)];
}

// The upgrade levels come from the save file, which may hold any number: a
// price too large for an int saturates instead of overflowing.
int SaturatedPrice(std::int64_t price) {
    if (price > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (price < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(price);
}
} // namespace

UpgradeOffer UpgradeModel::GeneratorOfferFor(const UpgradeModel& upgradeModel, ForestResources resource) {
    const std::int64_t steps = upgradeModel.PermanentGenerator[resource] / 5 + std::int64_t{1};
    UpgradeOffer offer;
    offer.Resource = resource;
    offer.Type = UpgradeType::GENERATOR;
    offer.Count = static_cast<float>(5 * steps);
    offer.Price = SaturatedPrice(8 * steps);
    return offer;
}

UpgradeOffer UpgradeModel::ProductionOfferFor(const UpgradeModel& upgradeModel, ForestResources resource) {
    const float p = upgradeModel.PermanentProductionBoost[resource];
    // Single precision on purpose: the stored quotient decides the step
    // (4.5 / 0.3 truncates to 14).
    const float quotient = p / 0.3f;
    std::int64_t n = 1; // a boost that is not a number counts as none
    if (quotient >= 2147483648.0f)
        n = std::int64_t{1} << 31;
    else if (quotient < -2147483648.0f)
        n = -(std::int64_t{1} << 31) + 1;
    else if (!std::isnan(quotient))
        n = static_cast<int>(quotient) + std::int64_t{1};
    UpgradeOffer offer;
    offer.Resource = resource;
    offer.Type = UpgradeType::PRODUCTION;
    offer.Count = static_cast<float>(n) * 0.3f;
    offer.Price = SaturatedPrice(10 * n);
    return offer;
}

UpgradeOffer UpgradeModel::GenerateGeneratorOffer(const UpgradeModel& upgradeModel) {
    return GeneratorOfferFor(upgradeModel, DrawResource());
}

UpgradeOffer UpgradeModel::GenerateProductionOffer(const UpgradeModel& upgradeModel) {
    return ProductionOfferFor(upgradeModel, DrawResource());
}

UpgradeOffer UpgradeModel::GenerateDetailOffer(const UpgradeModel& upgradeModel) {
    UpgradeOffer offer;
    offer.Resource = ForestResources::None;
    offer.Type = UpgradeType::DETAIL;
    offer.Count = 1.0f;
    offer.Price = SaturatedPrice(5 * std::int64_t{upgradeModel.DetailLevel} + 5);
    return offer;
}

} // namespace Verdalune::Model
