// The spirit migration played through the protocol as a player plays it: the
// travel requirements of a late game paid, the migration open; upgrades bought,
// a forest picked and confirmed by taps, then the new forest's first generator
// played; and on, migration after migration, until every forest was reached.

#include "GameSession.h"
#include "content/ForestDefinition.h"
#include "content/GeneratorsDefinition.h"
#include "economy/GameHandler.h"
#include "engine/core/DateTime.h"
#include "engine/io/DataDirectory.h"
#include "model/Extensions.h"
#include "persistence/PersistData.h"
#include "persistence/SaveMapping.h"
#include "reset/Reset.h"

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using namespace Verdalune;
using Model::ForestResources;
using Model::ForestType;
using Testing::GameSession;

namespace {

std::string Name(ForestType forest) { return Utils::Extensions::Readable(forest); }

// A late Regular game: every generator unlocked with units owned, plenty of
// everything, the travel requirements paid.
Model::GameData LateRegular(Engine::DateTime now) {
    Model::GameData d = Core::SaveMapping::CreateDefaultGameData(now);
    d.CurrentForestBeginDate = now.AddSeconds(-(3 * 86400 + 4 * 3600 + 25 * 60));
    for (Model::Generator& g : d.Generators) {
        g.Unlocked = true;
        d.Resources.Set(g.Resource, g.Clicker() ? 0.0 : 30.0);
    }
    d.Resources.Set(ForestResources::Water, 4e9);
    d.Resources.Set(ForestResources::Energy, 2e8);
    for (Model::TravelRequirement& r : d.CurrentForest->TravelRequirement) r.Bought = true;
    return d;
}

struct Opened {
    int points = 0; // after the grant
};

// What pressing travel does to the state in the data directory: the points
// granted and the offers drawn; the forests offered are these (the first one
// is the one the player will take). `start` replaces the saved state first.
Opened OpenMigration(const std::filesystem::path& dataDir, std::vector<ForestType> forests,
                     const Model::GameData* start = nullptr) {
    const Engine::Clock clock(Engine::DateTime(Testing::SessionClockStart, Engine::DateTimeKind::Local));
    const Engine::DataDirectory directory(dataDir);
    EXPECT_TRUE(directory.Ensure());
    Core::PersistData persist(clock, directory);
    persist.Awake();
    persist.Load();
    if (start) persist.GameData = *start;
    Core::GameHandler handler(persist);
    Core::Reset::Start(persist, handler);
    persist.GameData.ResetForests.clear();
    for (ForestType f : forests) persist.GameData.ResetForests.push_back(Core::ForestDefinition::GetForestModelFromType(f));
    persist.Save();
    EXPECT_FALSE(persist.LastSaveError().has_value());
    return {persist.GameData.ResetPoints};
}

double Balance(const nlohmann::json& state, const std::string& resource) {
    for (const auto& pair : state["resources"])
        if (pair[0] == resource) return pair[1].get<double>();
    return 0;
}
const nlohmann::json* GeneratorOf(const nlohmann::json& state, const std::string& resource) {
    for (const auto& pair : state["generators"])
        if (pair[0] == resource) return &pair[1];
    return nullptr;
}

// Picks the forest on its card, opens the summary and confirms; the state after.
nlohmann::json PickAndConfirm(GameSession& game, ForestType forest) {
    game.Tap("ResetView/StepBar/ForestButton");
    game.Tap("ForestPicker_" + Name(forest) + "/_MainButton");
    EXPECT_EQ(game.Tap("ResetView/StepBar/_SummaryButton")["interactable"], true);
    EXPECT_EQ(game.Ok("text SummaryCard/_ChosenForestSummaryText")["text"], Name(forest));
    game.Tap("SummaryCard/_ConfirmResetButton");
    game.Frames(2);
    EXPECT_EQ(game.Ok("find ResetView")["paths"].size(), 0u);
    return game.State();
}

// The forest's first generator, tapped and run to its end: its balance grew.
void PlayFirstGenerator(GameSession& game, ForestType forest) {
    const std::vector<Model::Generator> generators = Core::GeneratorsDefinition::PrepareGenerators(forest);
    const Model::Generator* first = nullptr;
    for (const Model::Generator& g : generators)
        if (g.Unlocked && g.WorksIn(forest)) {
            first = &g;
            break;
        }
    ASSERT_NE(first, nullptr) << Name(forest);
    const std::string resource = Utils::Extensions::Readable(first->Resource);
    const double before = Balance(game.State(), resource);
    const nlohmann::json tap = game.Tap(resource + "Generator/actionButton");
    EXPECT_EQ(tap["interactable"], true) << Name(forest);
    game.Ok("wait " + std::to_string(first->TimerInSeconds + 0.5));
    EXPECT_GT(Balance(game.State(), resource), before) << Name(forest) << ": " << resource;
}

// The frame as a picture, kept when VERDALUNE_SCREENSHOT_DIR is set.
void Keep(GameSession& game, const std::string& name) {
    if (const char* dir = std::getenv("VERDALUNE_SCREENSHOT_DIR"))
        game.Ok("screenshot " + GameSession::Quoted((std::filesystem::path(dir) / name).string()));
}

} // namespace

TEST(MigrationRun, EveryForestIsReachedByTapsAndItsFirstGeneratorPlayed) {
    auto dir = std::make_shared<TempDir>();
    const std::filesystem::path data = dir->path() / "data";
    const Engine::DateTime now(Testing::SessionClockStart, Engine::DateTimeKind::Local);
    Model::GameData late = LateRegular(now);
    late.ResetPoints = 40;
    const Opened first = OpenMigration(data, {ForestType::Burning, ForestType::Storm, ForestType::Lakes}, &late);
    ASSERT_EQ(first.points, 45);

    nlohmann::json upgrades;
    {
        GameSession game(dir, {});
        EXPECT_EQ(game.Ok("text JourneyCard/_TimeSpentInForestText")["text"],
                  "In this forest you've spent: \n3 days 4 hours 25 minutes");
        EXPECT_EQ(game.Ok("text JourneyCard/_PointsAwardText")["text"],
                  "Your spirit migration grants you: \n5 points (total: 45)");
        Keep(game, "migration_open.png");
        // Nothing of the game behind the view can be reached.
        EXPECT_EQ(game.Send("tap WaterGenerator/actionButton")["ok"], false);

        game.Tap("ResetView/StepBar/UpgradeButton");
        int spent = 0;
        for (const std::string type : {"GENERATOR", "PRODUCTION", "DETAIL"}) {
            const nlohmann::json offers = game.State()["ResetUpgrades"];
            const std::string key = type == "GENERATOR"    ? "CurrentGeneratorOffer"
                                    : type == "PRODUCTION" ? "CurrentBoostOffer"
                                                           : "CurrentDetailOffer";
            const int price = offers[key]["Price"];
            ASSERT_LE(spent + price, 45) << type;
            EXPECT_EQ(game.Tap("UpgradePicker_" + type + "/Card/_UpgradeButton")["interactable"], true) << type;
            spent += price;
            EXPECT_EQ(game.State()["ResetPoints"], 45 - spent);
        }
        EXPECT_EQ(game.Ok("text ResetView/PointsBadge/_ResetPointsText")["text"],
                  "Forest Points: " + std::to_string(45 - spent));
        // Three upgrades bought, one milestone for them.
        const nlohmann::json events = game.Ok("analytics")["events"];
        EXPECT_EQ(std::count_if(events.begin(), events.end(),
                                [](const nlohmann::json& e) { return e["event"] == "Bought_reset_panel"; }),
                  1)
            << events.dump();

        const nlohmann::json state = PickAndConfirm(game, ForestType::Burning);
        EXPECT_EQ(state["forest"], "Burning");
        EXPECT_EQ(state["ResetsCount"], 1);
        EXPECT_EQ(state["ResetPoints"], 45 - spent);
        upgrades = state["ResetUpgrades"];
        EXPECT_EQ(upgrades["DetailLevel"], 1);
        EXPECT_EQ(upgrades["PermanentGenerator"].size(), 1u);
        EXPECT_EQ(upgrades["PermanentProductionBoost"].size(), 1u);
        PlayFirstGenerator(game, ForestType::Burning);
        Keep(game, "migration_burning.png");
        EXPECT_EQ(game.Quit(), 0);
    }

    // On through the others; each migration grants its points, and the upgrades travel along.
    const ForestType chain[] = {ForestType::Storm, ForestType::Mangroves, ForestType::Silent, ForestType::Fairy,
                                ForestType::Lakes, ForestType::Mountain, ForestType::Regular};
    int resets = 1;
    for (const ForestType forest : chain) {
        SCOPED_TRACE(Name(forest));
        const ForestType others[] = {forest == ForestType::Burning ? ForestType::Storm : ForestType::Burning,
                                     forest == ForestType::Silent ? ForestType::Fairy : ForestType::Silent};
        const Opened opened = OpenMigration(data, {others[0], forest, others[1]});
        GameSession game(dir, {});
        const nlohmann::json state = PickAndConfirm(game, forest);
        ++resets;
        EXPECT_EQ(state["forest"], Name(forest));
        EXPECT_EQ(state["ResetsCount"], resets);
        EXPECT_EQ(state["ResetPoints"], opened.points);
        EXPECT_EQ(state["ResetUpgrades"]["PermanentGenerator"], upgrades["PermanentGenerator"]);
        EXPECT_EQ(state["ResetUpgrades"]["PermanentProductionBoost"], upgrades["PermanentProductionBoost"]);
        EXPECT_EQ(state["ResetUpgrades"]["DetailLevel"], 1);
        // A permanent generator starts unlocked, with its count as the balance, where the forest has it.
        for (const auto& [resource, count] : upgrades["PermanentGenerator"].items()) {
            const nlohmann::json* generator = GeneratorOf(state, resource);
            if (!generator) continue;
            EXPECT_EQ((*generator)["unlocked"], true) << resource;
            EXPECT_EQ(Balance(state, resource), count.get<double>()) << resource;
        }
        PlayFirstGenerator(game, forest);
        Keep(game, "migration_" + Name(forest) + ".png");
        EXPECT_EQ(game.Quit(), 0);
    }
    EXPECT_EQ(resets, 8);
}

TEST(MigrationRun, AMigrationLeftOpenSurvivesQuitWithItsPointsGrantedOnce) {
    auto dir = std::make_shared<TempDir>();
    const std::filesystem::path data = dir->path() / "data";
    const Engine::DateTime now(Testing::SessionClockStart, Engine::DateTimeKind::Local);
    Model::GameData late = LateRegular(now);
    const Opened opened = OpenMigration(data, {ForestType::Fairy, ForestType::Lakes, ForestType::Mountain}, &late);
    nlohmann::json offers;
    {
        GameSession game(dir, {});
        game.Tap("ResetView/StepBar/UpgradeButton");
        game.Tap("UpgradePicker_DETAIL/Card/_UpgradeButton");
        game.Tap("ResetView/StepBar/ForestButton");
        game.Tap("ForestPicker_Lakes/_MainButton");
        offers = game.State()["ResetUpgrades"];
        EXPECT_EQ(game.Quit(), 0);
    }
    GameSession game(dir, {});
    const nlohmann::json state = game.State();
    EXPECT_EQ(state["ResetPoints"], opened.points - 5);
    EXPECT_EQ(state["ResetUpgrades"], offers);
    ASSERT_EQ(state["ResetForests"].size(), 3u);
    EXPECT_EQ(state["ResetForests"][1]["Type"], "Lakes");
    EXPECT_EQ(game.Ok("find ResetView/EntryScreen")["paths"].size(), 1u);
    EXPECT_EQ(game.Tap("ResetView/StepBar/_SummaryButton")["interactable"], false);
    // An hour in the background neither closes it nor brings the offline-income window over it.
    game.Ok("away 3600");
    game.Frames(5);
    EXPECT_EQ(game.State()["popups"], nlohmann::json::array());
    EXPECT_EQ(game.State()["ResetPoints"], opened.points - 5);
    EXPECT_EQ(game.Ok("find ResetView")["paths"].size(), 1u);
    const nlohmann::json after = PickAndConfirm(game, ForestType::Mountain);
    EXPECT_EQ(after["forest"], "Mountain");
    EXPECT_EQ(after["ResetPoints"], opened.points - 5);
    PlayFirstGenerator(game, ForestType::Mountain);
    EXPECT_EQ(game.Quit(), 0);
}
