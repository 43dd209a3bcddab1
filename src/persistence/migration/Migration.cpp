// The spirit migration and the permanent upgrades: PersistData's rules for them
// and GameHandler's way into them. They call on the economy core, which itself
// stands on the state PersistData keeps, so they are built above both: this is
// the one place where persistence/ uses economy/.

#include "content/ForestDefinition.h"
#include "content/GeneratorsDefinition.h"
#include "content/WispKnowledgeDefinition.h"
#include "economy/GameHandler.h"
#include "persistence/PersistData.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

namespace Verdalune::Core {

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
    if (std::isnan(count)) return 0;
    if (count >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (count <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<std::int64_t>(count);
}

} // namespace

void PersistData::StartReset(GameHandler& gameHandler) {
    resetInProgress = true;
    GrantResetBoons(gameHandler);
    GenerateNewUpgrades();
    // The travel paid and the points granted: kept at once.
    SaveSoon();
}

void PersistData::GrantResetBoons(GameHandler& gameHandler) {
    GameData.ResetPoints = SaturatingAdd(GameData.ResetPoints, gameHandler.CalculateResetReward());
    GameData.ResetForests = ForestDefinition::GenerateForestsForReset();
}

void PersistData::GenerateNewUpgrades() {
    if (!GameData.ResetUpgrades) GameData.ResetUpgrades = Model::UpgradeModel{};
    Model::UpgradeModel& upgrades = *GameData.ResetUpgrades;
    upgrades.CurrentGeneratorOffer = Model::UpgradeModel::GenerateGeneratorOffer(upgrades);
    upgrades.CurrentBoostOffer = Model::UpgradeModel::GenerateProductionOffer(upgrades);
    upgrades.CurrentDetailOffer = Model::UpgradeModel::GenerateDetailOffer(upgrades);
}

void PersistData::BuyResetUpgrade(UpgradeType type) {
    if (!GameData.ResetUpgrades) GameData.ResetUpgrades = Model::UpgradeModel{};
    Model::UpgradeModel& upgrades = *GameData.ResetUpgrades;
    Model::UpgradeOffer bought;
    switch (type) {
    case UpgradeType::DETAIL:
        bought = upgrades.CurrentDetailOffer;
        GameData.ResetPoints = SaturatingAdd(GameData.ResetPoints, -std::int64_t{bought.Price});
        upgrades.DetailLevel = SaturatingAdd(upgrades.DetailLevel, TruncatedCount(bought.Count));
        upgrades.CurrentDetailOffer = Model::UpgradeModel::GenerateDetailOffer(upgrades);
        break;
    case UpgradeType::PRODUCTION:
        bought = upgrades.CurrentBoostOffer;
        GameData.ResetPoints = SaturatingAdd(GameData.ResetPoints, -std::int64_t{bought.Price});
        upgrades.PermanentProductionBoost[bought.Resource] += bought.Count;
        upgrades.CurrentBoostOffer = Model::UpgradeModel::GenerateProductionOffer(upgrades);
        break;
    case UpgradeType::GENERATOR:
        bought = upgrades.CurrentGeneratorOffer;
        GameData.ResetPoints = SaturatingAdd(GameData.ResetPoints, -std::int64_t{bought.Price});
        upgrades.PermanentGenerator[bought.Resource] =
            SaturatingAdd(upgrades.PermanentGenerator[bought.Resource], TruncatedCount(bought.Count));
        upgrades.CurrentGeneratorOffer = Model::UpgradeModel::GenerateGeneratorOffer(upgrades);
        break;
    default:
        return;
    }
    if (GameHandler::AnalyticsInitialized && _ResetUpgradeBought) _ResetUpgradeBought(bought);
}

void PersistData::ResetGame(Model::ForestModel chosen, GameHandler& gameHandler) {
    OnResetStarted.Invoke();
    const Engine::DateTime now = Now();
    Model::GameData data(now);
    const ForestType type = chosen.Type;
    data.CurrentForest = std::move(chosen);
    data.CurrentForestBeginDate = now;
    data.ResetPoints = GameData.ResetPoints;
    data.ResetsCount = SaturatingAdd(GameData.ResetsCount, 1);
    data.ResetUpgrades = GameData.ResetUpgrades ? std::move(GameData.ResetUpgrades) : Model::UpgradeModel{};
    data.Generators = GeneratorsDefinition::PrepareGenerators(type);
    data.WispKnowledge = WispKnowledgeDefinition{}.PrepareWispKnowledge(type);
    data.SeenGeneratorCategory = GenerateSeenCategory();
    data.SeenPanels = DefaultSeenPanels();
    data.SeenKnowledge = {};
    data.TaskState.reset();
    data.CurrentStory = {};
    data.Resources = Utils::ResourceDict();
    data.Resources.Set(ForestResources::Water, 5);
    for (int r = 0; r < Model::ForestResourcesCount; ++r) {
        const auto resource = static_cast<ForestResources>(r);
        const int count = data.ResetUpgrades->PermanentGenerator[resource];
        if (count < 1) continue;
        Model::Generator* g = data.FindGenerator(resource);
        if (!g) continue;
        data.Resources.Set(resource, count);
        g->Unlocked = true;
        const auto category = static_cast<std::size_t>(g->Category);
        if (category < data.SeenGeneratorCategory.size()) data.SeenGeneratorCategory[category] = true;
    }
    data.SeenForestType = std::move(GameData.SeenForestType);
    data.SeenForestType.Set(type, true);
    data.StoryProgress = std::move(GameData.StoryProgress);
    resetInProgress = false;
    GameData = std::move(data);
    ForesHealthProgressed = false;
    gameHandler.PrepareResetedGame();
    PropagadeResetCompleted();
    // The new forest, kept at once: a kill now must not reopen the migration.
    SaveSoon();
}

void PersistData::PropagadeResetCompleted() {
    ++announced.resets;
    OnResetCompleted.Invoke();
}

// GameHandler's half of the handshake: the generator timers go, PersistData
// builds the new forest's state and calls PrepareResetedGame back, which sets
// up the timers of the new generators.
void GameHandler::ResetGame(Model::ForestModel chosenForest) {
    RemoveGeneratorHandlers();
    _PersistData->ResetGame(std::move(chosenForest), *this);
}

} // namespace Verdalune::Core
