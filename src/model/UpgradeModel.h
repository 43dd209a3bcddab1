#pragma once

#include <array>

#include "utils/EnumArray.h"
#include "model/ForestResources.h"
#include "model/UpgradeOffer.h"
#include "model/UpgradeType.h"

namespace Verdalune::Model {

// The permanent (reset) upgrades and the three offers on sale.
struct UpgradeModel {
    static constexpr std::string_view TypeName = "Verdalune.Model.UpgradeModel";
    using UpgradeType = Model::UpgradeType;

    Utils::EnumArray<int, ForestResources> PermanentGenerator;
    Utils::EnumArray<float, ForestResources> PermanentProductionBoost;
    int DetailLevel = 0;
    UpgradeOffer CurrentGeneratorOffer;
    UpgradeOffer CurrentBoostOffer;
    UpgradeOffer CurrentDetailOffer;

    // The resources a generator or production offer may name, in draw order.
    static constexpr std::array<ForestResources, 17> PossibleUpgrades = {
        ForestResources::Root,    ForestResources::Leaf,       ForestResources::Branch,
        ForestResources::Bark,    ForestResources::Wisps,      ForestResources::RootCore,
        ForestResources::Ants,    ForestResources::Fruit,      ForestResources::Cone,
        ForestResources::Sapling, ForestResources::FireBranch, ForestResources::FireproofBark,
        ForestResources::Fox,     ForestResources::Deer,       ForestResources::Wolf,
        ForestResources::Mole,    ForestResources::WoodenPipes};
    static constexpr int UpgradeCount = 3;

    // Offers for a resource drawn from PossibleUpgrades (the detail offer draws nothing).
    static UpgradeOffer GenerateGeneratorOffer(const UpgradeModel& upgradeModel);
    static UpgradeOffer GenerateProductionOffer(const UpgradeModel& upgradeModel);
    static UpgradeOffer GenerateDetailOffer(const UpgradeModel& upgradeModel);
    // The same rules for a given resource (no draw).
    static UpgradeOffer GeneratorOfferFor(const UpgradeModel& upgradeModel, ForestResources resource);
    static UpgradeOffer ProductionOfferFor(const UpgradeModel& upgradeModel, ForestResources resource);
};

} // namespace Verdalune::Model
