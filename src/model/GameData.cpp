/*
 * Computes production and income multipliers from the upgrades and the current forest, and looks
 * up generators by resource; an absent upgrade set or forest counts as 0.
 */
#include "model/GameData.h"

namespace Verdalune::Model {

double GameData::GeneratorModifier(ForestResources generator) const {
    double temporary = TemporaryProductionUpgrades[generator];
    // An unset slot is neutral: 0 with a permanent boost of 0.5 gives 1.5, while 2 with the same
    // boost gives 2.5.
    if (temporary == 0.0) temporary = 1.0;
    const double permanent = ResetUpgrades ? static_cast<double>(ResetUpgrades->PermanentProductionBoost[generator]) : 0.0;
    return temporary + permanent;
}

double GameData::GeneratorProfitModifier(ForestResources generatorType, ForestResources profit) const {
    const double forest = CurrentForest ? static_cast<double>(CurrentForest->IncomeModifier[profit]) : 0.0;
    // The forest's slot is added, not multiplied: 1.5 and a slot of 0.5 give 2. An unset slot adds
    // nothing.
    const double sum = GeneratorModifier(generatorType) + forest;
    return sum == 0.0 ? 1.0 : sum;
}

double GameData::ForestModifier(ForestResources resource) const {
    const double slot = CurrentForest ? static_cast<double>(CurrentForest->IncomeModifier[resource]) : 0.0;
    return slot == 0.0 ? 1.0 : slot;
}

Generator* GameData::FindGenerator(ForestResources resource) {
    // By reference, because the address returned must point into Generators and not at a copy.
    for (Generator& g : Generators)
        if (g.Resource == resource) return &g;
    return nullptr;
}

const Generator* GameData::FindGenerator(ForestResources resource) const {
    for (const Generator& g : Generators)
        if (g.Resource == resource) return &g;
    return nullptr;
}

} // namespace Verdalune::Model
