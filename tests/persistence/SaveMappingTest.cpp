// The record and the game state mapped both ways, without a file: what a game
// writes reads back to the same record, and a record that holds nothing, or
// little, leaves the new game's values where it says so.
#include "content/ForestDefinition.h"
#include "content/GeneratorsDefinition.h"
#include "content/TasksDefinition.h"
#include "content/WispKnowledgeDefinition.h"
#include "engine/core/DateTime.h"
#include "persistence/SaveMapping.h"
#include "../support/SaveModelDump.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace Verdalune;
using Core::SaveMapping::Beside;
using Core::SaveMapping::CreateDefaultGameData;
using Core::SaveMapping::FromRecord;
using Core::SaveMapping::ToRecord;
using Engine::DateTime;
using Model::ForestResources;
using Model::ForestType;
using Model::Panels;
using Model::UpgradeType;

const DateTime kStamp = DateTime::FromParts(2026, 3, 10, 12, 0, 0);

// A game some way in: every member a save writes away from the new game's value.
Model::GameData MidGame() {
    Model::GameData d = CreateDefaultGameData(kStamp);
    d.CurrentForest = Core::ForestDefinition::GetForestModelFromType(ForestType::Storm);
    d.CurrentForest->TravelRequirement.at(0).Bought = true;
    d.CurrentForestBeginDate = kStamp.AddSeconds(-3600);
    d.Resources.Set(ForestResources::Bark, 12.5);
    d.ResetPoints = 17;
    d.ResetsCount = 3;
    d.ResetUpgrades->DetailLevel = 2;
    d.ResetUpgrades->PermanentGenerator[ForestResources::Root] = 4;
    d.ResetUpgrades->PermanentProductionBoost[ForestResources::Leaf] = 0.5f;
    d.ResetUpgrades->CurrentBoostOffer = {ForestResources::Leaf, UpgradeType::PRODUCTION, 0.25f, 40, "leaf"};
    d.ResetUpgrades->CurrentGeneratorOffer = {ForestResources::Root, UpgradeType::GENERATOR, 2.0f, 30, std::nullopt};
    d.ResetUpgrades->CurrentDetailOffer = {ForestResources::None, UpgradeType::DETAIL, 1.0f, 15, std::nullopt};
    d.StoryProgress[ForestType::Regular].Add(1);
    d.StoryProgress[ForestType::Regular].Add(2);
    d.CurrentStory.Add(2);
    d.SeenKnowledge.Add(4);
    d.SeenForestType.Set(ForestType::Storm, true);
    d.SeenPanels.Set(Panels::Summary, true);
    d.Generators = Core::GeneratorsDefinition::PrepareGenerators(ForestType::Storm);
    d.WispKnowledge = Core::WispKnowledgeDefinition{}.PrepareWispKnowledge(ForestType::Storm);
    d.Generators.at(1).Unlocked = true;
    d.Generators.at(1).TimerCurrent = 0.75f;
    d.Generators.at(1).State = Model::GeneratorState::CanBuy;
    d.WispKnowledge.at(0).Unlocked = true;
    d.TaskState = Model::TaskState{Core::TasksDefinition::PrepareTasks(ForestType::Storm).at(1), 3.0};
    d.ResetForests = {Core::ForestDefinition::GetForestModelFromType(ForestType::Lakes),
                      Core::ForestDefinition::GetForestModelFromType(ForestType::Fairy)};
    return d;
}

// The same outside a migration, whose offers are not read back (see below).
Model::GameData MidGameNotMigrating() {
    Model::GameData d = MidGame();
    Model::UpgradeModel& u = *d.ResetUpgrades;
    u.CurrentBoostOffer = u.CurrentGeneratorOffer = u.CurrentDetailOffer = {};
    return d;
}

TEST(SaveMapping, WhatAGameWritesReadsBackToTheSameRecord) {
    const struct {
        const char* name;
        Model::GameData data;
        Beside beside;
    } cases[] = {
        {"a new game", CreateDefaultGameData(kStamp), {}},
        {"some way in", MidGameNotMigrating(), {false, true}},
        {"in a migration", MidGame(), {true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Model::SaveModel written = ToRecord(c.data, c.beside, kStamp);
        const Core::SaveMapping::Loaded loaded = FromRecord(written, kStamp);
        EXPECT_EQ(loaded.beside.resetInProgress, c.beside.resetInProgress);
        EXPECT_EQ(loaded.beside.forestHealthProgressed, c.beside.forestHealthProgressed);
        EXPECT_EQ(InteropDump::Dump(ToRecord(loaded.data, loaded.beside, kStamp)), InteropDump::Dump(written));
    }
}

TEST(SaveMapping, WhatTheRecordLeavesOutKeepsTheNewGamesValue) {
    const Model::GameData fresh = CreateDefaultGameData(kStamp);
    Model::SaveModel record = ToRecord(MidGame(), {false, false}, kStamp);

    // Nulls: none of the game's values is touched.
    Model::SaveModel nulls = record;
    nulls.storyProgress.reset();
    nulls.currentStory.reset();
    nulls.seenKnowledge.reset();
    nulls.seenForests.reset();
    nulls.seenPanels.reset();
    nulls.resources.reset();
    nulls.upgradedProduction.reset();
    nulls.permamentGenerators.reset();
    Model::GameData d = FromRecord(nulls, kStamp).data;
    EXPECT_EQ(d.StoryProgress, fresh.StoryProgress);
    EXPECT_EQ(d.CurrentStory, fresh.CurrentStory);
    EXPECT_EQ(d.SeenKnowledge, fresh.SeenKnowledge);
    EXPECT_EQ(d.SeenForestType, fresh.SeenForestType);
    EXPECT_EQ(d.SeenPanels, fresh.SeenPanels);
    EXPECT_EQ(d.Resources.Get(ForestResources::Water), 5.0);
    EXPECT_EQ(d.ResetUpgrades->PermanentGenerator, fresh.ResetUpgrades->PermanentGenerator);
    EXPECT_EQ(d.ResetUpgrades->DetailLevel, 2) << "a plain member always reads";
    EXPECT_EQ(d.ResetPoints, 17);

    // An empty story keeps the new game's; an empty set of seen panels is read as it is.
    Model::SaveModel empties = record;
    empties.storyProgress.emplace();
    empties.seenPanels.emplace();
    d = FromRecord(empties, kStamp).data;
    EXPECT_EQ(d.StoryProgress, fresh.StoryProgress);
    EXPECT_TRUE(d.SeenPanels.Empty());

    // Seen forests are set over the new game's: one saved entry changes one forest.
    Model::SaveModel one = record;
    one.seenForests.emplace();
    one.seenForests->Set(ForestType::Mountain, true);
    d = FromRecord(one, kStamp).data;
    EXPECT_TRUE(d.SeenForestType.GetOr(ForestType::Mountain, false));
    EXPECT_TRUE(d.SeenForestType.GetOr(ForestType::Regular, false));
    EXPECT_EQ(d.SeenForestType.Count(), fresh.SeenForestType.Count());

    // The migration's offers and forests read only while it is under way.
    EXPECT_EQ(FromRecord(record, kStamp).data.ResetUpgrades->CurrentBoostOffer, Model::UpgradeOffer{});
    EXPECT_TRUE(FromRecord(record, kStamp).data.ResetForests.empty());
    record.resetInProgress = true;
    record.ResetForest = std::vector<ForestType>{ForestType::Silent};
    d = FromRecord(record, kStamp).data;
    EXPECT_EQ(d.ResetUpgrades->CurrentBoostOffer.Price, 40);
    ASSERT_EQ(d.ResetForests.size(), 1u);
    EXPECT_EQ(d.ResetForests[0].Type, ForestType::Silent);
}

} // namespace
