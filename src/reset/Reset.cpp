/*
 * Carries the player from one forest to the next and sells permanent upgrades on the way. Start
 * grants the reward and lays out forests and offers, BuyUpgrade trades points for one offer a
 * call, and Confirm ends the migration through NewForest. All of them work on the GameData inside
 * PersistData. Points, migration count, upgrades, seen forests and story progress cross over to
 * the new state; the rest is built afresh.
 */
#include "reset/Reset.h"

#include "content/ForestDefinition.h"
#include "content/GeneratorsDefinition.h"
#include "content/WispKnowledgeDefinition.h"
#include "economy/GameHandler.h"
#include "persistence/PersistData.h"
#include "persistence/SaveMapping.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

namespace Verdalune::Core::Reset {

using Model::ForestResources;
using Model::ForestType;
using Model::UpgradeType;

namespace {

// Counts and points come from the save file too: arithmetic on them stops at the
// ends of int instead of overflowing.
int SaturatingAdd(int a, std::int64_t b) {
    const std::int64_t sum = std::int64_t{a} + b;
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// An offer's count truncated to whole units; a saved count that is not a
// number, or beyond int, is taken as 0 or the end of the range.
std::int64_t TruncatedCount(float count) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(count)) return 0;
    // 2147483648 is exact as a float, while the largest int is not. Values in range are cut toward
    // zero: 2.9 gives 2, -2.9 gives -2.
    if (count >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (count <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<std::int64_t>(count);
}

} // namespace

// To be called once per migration, as each call adds the calculated reward again. The reward is
// worked out while GameData still holds the old forest.
void Start(PersistData& data, GameHandler& game) {
    data.SetResetInProgress(true);
    Model::GameData& state = data.GameData;
    state.ResetPoints = SaturatingAdd(state.ResetPoints, game.CalculateResetReward());
    state.ResetForests = ForestDefinition::GenerateForestsForReset();
    GenerateNewUpgrades(data);
    // The travel paid and the points granted: kept at once.
    data.SaveSoon();
}

void GenerateNewUpgrades(PersistData& data) {
    Model::GameData& state = data.GameData;
    if (!state.ResetUpgrades) state.ResetUpgrades = Model::UpgradeModel{};
    Model::UpgradeModel& upgrades = *state.ResetUpgrades;
    upgrades.CurrentGeneratorOffer = Model::UpgradeModel::GenerateGeneratorOffer(upgrades);
    upgrades.CurrentBoostOffer = Model::UpgradeModel::GenerateProductionOffer(upgrades);
    upgrades.CurrentDetailOffer = Model::UpgradeModel::GenerateDetailOffer(upgrades);
}

// The price is taken without comparing it with the points, so the caller must know they suffice: 3
// points less a price of 5 leaves -2.
void BuyUpgrade(PersistData& data, UpgradeType type) {
    Model::GameData& state = data.GameData;
    if (!state.ResetUpgrades) state.ResetUpgrades = Model::UpgradeModel{};
    Model::UpgradeModel& upgrades = *state.ResetUpgrades;
    Model::UpgradeOffer bought;
    switch (type) {
    case UpgradeType::DETAIL:
        // Copied out first, because the slot is refilled below and the report at the end needs the
        // offer that was bought.
        bought = upgrades.CurrentDetailOffer;
        state.ResetPoints = SaturatingAdd(state.ResetPoints, -std::int64_t{bought.Price});
        upgrades.DetailLevel = SaturatingAdd(upgrades.DetailLevel, TruncatedCount(bought.Count));
        upgrades.CurrentDetailOffer = Model::UpgradeModel::GenerateDetailOffer(upgrades);
        break;
    case UpgradeType::PRODUCTION:
        bought = upgrades.CurrentBoostOffer;
        state.ResetPoints = SaturatingAdd(state.ResetPoints, -std::int64_t{bought.Price});
        upgrades.PermanentProductionBoost[bought.Resource] += bought.Count;
        upgrades.CurrentBoostOffer = Model::UpgradeModel::GenerateProductionOffer(upgrades);
        break;
    case UpgradeType::GENERATOR:
        bought = upgrades.CurrentGeneratorOffer;
        state.ResetPoints = SaturatingAdd(state.ResetPoints, -std::int64_t{bought.Price});
        // Whole units only, unlike the production boost above, which adds the float as it is: a
        // count of 2.9 adds 2 here.
        upgrades.PermanentGenerator[bought.Resource] =
            SaturatingAdd(upgrades.PermanentGenerator[bought.Resource], TruncatedCount(bought.Count));
        upgrades.CurrentGeneratorOffer = Model::UpgradeModel::GenerateGeneratorOffer(upgrades);
        break;
    default:
        return;
    }
    if (GameHandler::AnalyticsInitialized) data.ReportResetUpgradeBought(bought);
}

// Builds the next state in a local and puts it in place near the end. From the first move out of
// old until then, data.GameData is partly emptied, so nothing called in between may rely on its
// upgrades, seen forests or story progress.
void NewForest(PersistData& data, Model::ForestModel chosen, GameHandler& game) {
    PersistData::OnResetStarted.Invoke();
    Model::GameData& old = data.GameData;
    const Engine::DateTime now = data.Now();
    Model::GameData state(now);
    const ForestType type = chosen.Type;
    state.CurrentForest = std::move(chosen);
    state.CurrentForestBeginDate = now;
    state.ResetPoints = old.ResetPoints;
    state.ResetsCount = SaturatingAdd(old.ResetsCount, 1);
    state.ResetUpgrades = old.ResetUpgrades ? std::move(old.ResetUpgrades) : Model::UpgradeModel{};
    state.Generators = GeneratorsDefinition::PrepareGenerators(type);
    state.WispKnowledge = WispKnowledgeDefinition{}.PrepareWispKnowledge(type);
    state.SeenGeneratorCategory = SaveMapping::GenerateSeenCategory();
    state.SeenPanels = SaveMapping::DefaultSeenPanels();
    state.SeenKnowledge = {};
    state.TaskState.reset();
    state.CurrentStory = {};
    state.Resources = Utils::ResourceDict();
    state.Resources.Set(ForestResources::Water, 5);
    for (int r = 0; r < Model::ForestResourcesCount; ++r) {
        const auto resource = static_cast<ForestResources>(r);
        const int count = state.ResetUpgrades->PermanentGenerator[resource];
        if (count < 1) continue;
        Model::Generator* g = state.FindGenerator(resource);
        // A forest without this generator passes it over; the permanent count stays in
        // ResetUpgrades for a later forest.
        if (!g) continue;
        state.Resources.Set(resource, count);
        g->Unlocked = true;
        const auto category = static_cast<std::size_t>(g->Category);
        // A negative category turns into a huge size_t, so this one comparison covers both ends.
        if (category < state.SeenGeneratorCategory.size()) state.SeenGeneratorCategory[category] = true;
    }
    state.SeenForestType = std::move(old.SeenForestType);
    state.SeenForestType.Set(type, true);
    state.StoryProgress = std::move(old.StoryProgress);
    data.SetResetInProgress(false);
    // The new state must be in place before PrepareResetedGame sets up timers from it, and
    // completion is announced after both. From here on, old refers to the new state.
    data.GameData = std::move(state);
    data.ForesHealthProgressed = false;
    game.PrepareResetedGame();
    data.PropagadeResetCompleted();
    // The new forest, kept at once: a kill now must not reopen the migration.
    data.SaveSoon();
}

// The generator timers go, the new state is built and PrepareResetedGame (called
// back from NewForest) sets up the timers of the new generators.
void Confirm(GameHandler& game, Model::ForestModel chosen) {
    game.RemoveGeneratorHandlers();
    NewForest(game.GetPersistData(), std::move(chosen), game);
}

} // namespace Verdalune::Core::Reset
