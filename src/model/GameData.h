#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "utils/EnumArray.h"
#include "model/ForestModel.h"
#include "model/ForestResources.h"
#include "model/Generator.h"
#include "utils/OrderedMap.h"
#include "utils/OrderedSet.h"
#include "model/ResourceDict.h"
#include "model/TaskState.h"
#include "model/UpgradeModel.h"
#include "model/WispKnowledgeModel.h"

namespace Verdalune::Model {

// The root of the in-memory game. Replaced whole on every load and reset.
class GameData {
public:
    static constexpr std::string_view TypeName = "Verdalune.Model.GameData";

    std::string ForestKey;
    Engine::DateTime TimeStamp;
    Engine::DateTime CurrentForestBeginDate;
    int ResetPoints = 0;
    int ResetsCount = 0;
    std::optional<UpgradeModel> ResetUpgrades;
    std::optional<ForestModel> CurrentForest;
    Utils::ResourceDict Resources;
    std::vector<ForestModel> ResetForests;
    // Never resized during play: generator timers point into it.
    std::vector<Generator> Generators;
    std::vector<WispKnowledgeModel> WispKnowledge;
    Utils::EnumArray<double, ForestResources> TemporaryProductionUpgrades;
    std::vector<bool> SeenGeneratorCategory;
    Utils::OrderedMap<ForestType, bool> SeenForestType;
    Utils::OrderedMap<ForestType, Utils::OrderedSet<int>> StoryProgress;
    Utils::OrderedMap<Panels, bool> SeenPanels;
    Utils::OrderedSet<int> CurrentStory;
    Utils::OrderedSet<int> SeenKnowledge;
    std::optional<Model::TaskState> TaskState;

    // Undated: both dates at the first tick, until a load or reset dates them.
    GameData() = default;
    // A new state dated `now` (both dates).
    explicit GameData(Engine::DateTime now) : TimeStamp(now), CurrentForestBeginDate(now) {}

    // Production multiplier of a generator: temporary factor (0 = 1) plus the permanent boost.
    double GeneratorModifier(ForestResources generator) const;
    double GeneratorModifier(const Generator& generator) const { return GeneratorModifier(generator.Resource); }
    // The multiplier the summary shows for one profit line: GeneratorModifier plus
    // the forest's income slot, 1 when that sum is 0.
    double GeneratorProfitModifier(ForestResources generatorType, ForestResources profit) const;
    // The current forest's income multiplier for a resource (0 = 1).
    double ForestModifier(ForestResources resource) const;

    // First generator with that resource, or null.
    Generator* FindGenerator(ForestResources resource);
    const Generator* FindGenerator(ForestResources resource) const;
};

} // namespace Verdalune::Model
