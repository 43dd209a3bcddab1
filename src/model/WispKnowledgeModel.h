#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/ForestResources.h"
#include "model/ResourceModel.h"
#include "model/UnlockModel.h"
#include "model/UpgradeOffer.h"

namespace Verdalune::Model {

// One wisp knowledge (research) item.
struct WispKnowledgeModel {
    int ID = 0;
    std::string Name;
    std::string Description;
    std::vector<ResourceModel> Costs;
    std::vector<UnlockModel> Unlocks;
    // Empty means shown in every forest.
    std::vector<ForestType> RequiredForest;
    std::vector<ResourceModel> Requirements;
    std::optional<UpgradeOffer> Upgrade;
    bool Unlocked = false;
    GeneratorState State = GeneratorState::Default;
};

} // namespace Verdalune::Model
