#pragma once

#include <string>
#include <vector>

#include "utils/EnumArray.h"
#include "model/ForestResources.h"
#include "model/ResourceModel.h"
#include "model/TravelRequirement.h"

namespace Verdalune::Model {

// One forest's definition: how it bends the economy, its health tasks and
// what travelling on costs. A modifier slot of 0 means no modifier.
struct ForestModel {
    static constexpr std::string_view TypeName = "Verdalune.Model.ForestModel";

    std::vector<Model::TravelRequirement> TravelRequirement;
    ForestType Type = ForestType::Regular;
    Utils::EnumArray<float, ForestResources> IncomeModifier;
    Utils::EnumArray<float, ForestResources> CostModifier;
    std::vector<ResourceModel> ForestHealthTasks;
    double DiscoveryCost = 0.0;
    std::string ForestHealthDescription;
    std::vector<int> storiesUnlockedByFH;

    // Three different forests drawn for a migration; defined with the forest catalogue.
    static std::vector<ForestModel> GenerateForestsForReset();
};

} // namespace Verdalune::Model
