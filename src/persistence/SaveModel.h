/*
 * Carries a save between the file and the game: ToRecord fills it and FromRecord builds a game
 * from it. SaveReader fills it in place through queued pointers to its members, so the record must
 * not move until that queue is drained.
 */
#pragma once
// The saved record, member for member as the file holds it. Optional members are
// the references the file may hold as null; containers keep the file's order.

#include "engine/core/DateTime.h"
#include "model/ForestResources.h"
#include "model/GeneratorSaveModel.h"
#include "utils/OrderedMap.h"
#include "utils/OrderedSet.h"
#include "model/UpgradeOffer.h"

#include <optional>
#include <string_view>
#include <vector>

namespace Verdalune::Model {

struct SaveModel {
    static constexpr std::string_view TypeName = "Verdalune.Model.SaveModel";
    template <class K, class V> using Map = std::optional<Utils::OrderedMap<K, V>>;
    using IntSet = Utils::OrderedSet<int>;

    Map<ForestResources, double> resources; // the balances (ResourceDict.resourcesDictionary)
    // The reader fills each set after the pairs are in, through a pointer into its pair, so the
    // map must not reallocate meanwhile.
    Map<ForestType, IntSet> storyProgress;
    // Starts empty rather than null, but a null read from the file still clears it.
    std::optional<IntSet> currentStory = IntSet{};
    Engine::DateTime timeStamp;
    Engine::DateTime currentForestBeginDate;
    std::optional<std::vector<int>> unlockedKnowledge;
    std::optional<IntSet> seenKnowledge;
    // This flag and the next travel in SaveMapping's Beside, not in GameData.
    bool resetInProgress = false;
    bool forestHealthProgressed = false;
    int resetPoints = 0;
    int restetsCount = 0;
    int upgradedDetailLevel = 0;
    int taskId = 0;
    double taskInitialValue = 0.0;
    // SaveReader declines a value outside 0 to Count - 1.
    ForestType CurrentForest = ForestType::Regular;
    std::optional<std::vector<ForestType>> ResetForest;
    UpgradeOffer SavedGeneratorOffer;
    UpgradeOffer SavedBoostOffer;
    UpgradeOffer SavedDetailOffer;
    std::optional<std::vector<int>> SavedStoryQueue;
    std::optional<std::vector<bool>> SavedTravelReq = std::vector<bool>{};
    Map<ForestType, bool> seenForests;
    Map<Panels, bool> seenPanels;
    Map<ForestResources, float> upgradedProduction;
    Map<ForestResources, int> permamentGenerators;
    // ReplayTimeAway matches these states to generators by resource.
    Map<ForestResources, GeneratorSaveModel> savedGeneratorsState;
};

} // namespace Verdalune::Model
