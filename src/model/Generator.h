#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/CostModel.h"
#include "model/ForestResources.h"
#include "model/ResourceModel.h"
#include "model/UnlockModel.h"

namespace Verdalune::Model {

// One producer of the current forest: catalogue definition and running state.
// For every category but Action, the balance of Resource is the units owned.
struct Generator {
    static constexpr std::string_view TypeName = "Verdalune.Model.Generator";

    ForestResources Resource = ForestResources::None;
    Model::Category Category = Model::Category::None;
    std::string Description;
    bool Unlocked = false;
    std::vector<CostModel> Costs;
    std::vector<ResourceModel> Profits;
    std::optional<std::vector<UnlockModel>> Unlocks;
    std::optional<std::vector<ForestType>> RequiredForest;
    float TimerInSeconds = 0.0f;
    float TimerCurrent = 0.0f;
    float IdleTime = 0.0f;
    float AutoGenerationTime = 0.0f;
    std::optional<ResourceModel> Limit;
    GeneratorState State = GeneratorState::New;

    bool Clicker() const { return Category == Model::Category::Action; }
    // Absent RequiredForest: works everywhere.
    bool WorksIn(ForestType forest) const {
        if (!RequiredForest) return true;
        for (ForestType f : *RequiredForest)
            if (f == forest) return true;
        return false;
    }
};

} // namespace Verdalune::Model
