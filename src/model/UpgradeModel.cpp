#include "model/UpgradeModel.h"

#include "engine/core/Random.h"

namespace Verdalune::Model {

namespace {
ForestResources DrawResource() {
    const int i = Engine::Random::Range(0, static_cast<int>(UpgradeModel::PossibleUpgrades.size()));
    return UpgradeModel::PossibleUpgrades[static_cast<std::size_t>(i)];
}
} // namespace

UpgradeOffer UpgradeModel::GeneratorOfferFor(const UpgradeModel& upgradeModel, ForestResources resource) {
    const int q = upgradeModel.PermanentGenerator[resource] / 5;
    UpgradeOffer offer;
    offer.Resource = resource;
    offer.Type = UpgradeType::GENERATOR;
    offer.Count = static_cast<float>(5 * (q + 1));
    offer.Price = 8 * (q + 1);
    return offer;
}

UpgradeOffer UpgradeModel::ProductionOfferFor(const UpgradeModel& upgradeModel, ForestResources resource) {
    const float p = upgradeModel.PermanentProductionBoost[resource];
    // Single precision on purpose: the stored quotient decides the step
    // (4.5 / 0.3 truncates to 14).
    const float quotient = p / 0.3f;
    const int n = static_cast<int>(quotient) + 1;
    UpgradeOffer offer;
    offer.Resource = resource;
    offer.Type = UpgradeType::PRODUCTION;
    offer.Count = static_cast<float>(n) * 0.3f;
    offer.Price = 10 * n;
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
    offer.Price = 5 * upgradeModel.DetailLevel + 5;
    return offer;
}

} // namespace Verdalune::Model
