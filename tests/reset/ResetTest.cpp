/*
 * Takes a migration from its start through the buying of upgrades to its confirmation in a new
 * forest, and covers knowledge upgrades and the queue of met knowledge as well. The tests share a
 * fixture that loads a PersistData over a temporary folder, and the Reset functions change that
 * same game data, so the results are read straight from it. Saving and loading are tested with
 * further PersistData objects on the same folder. Confirming needs more than the fixture: it runs
 * on a handler made by a container in a scene, because its timers are child objects there.
 */
#include "content/ForestDefinition.h"
#include "content/GeneratorsDefinition.h"
#include "economy/GameHandler.h"
#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/io/DataDirectory.h"
#include "persistence/PersistData.h"
#include "reset/Reset.h"
#include "../support/StaticEvents.h"
#include "../support/TempDir.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using namespace Verdalune;
using Core::GameHandler;
using Core::PersistData;
using Engine::DateTime;
using Model::ForestResources;
using Model::ForestType;
using Model::Panels;
using Model::UpgradeType;

namespace {

// The members are built in the order they are declared, and that order matters: the data directory
// needs the folder, persist needs the clock and the directory, and the handler needs persist.
class MigrationTest : public ::testing::Test {
protected:
    MigrationTest() : handler(persist) {}
    void SetUp() override {
        // Awake comes before Load, here and for every further PersistData below.
        persist.Awake();
        persist.Load();
    }
    void TearDown() override {
        // Runs after the locals of the test body are gone, so a subscription held in a local has
        // ended by now and a listener still found was left behind.
        Testing::ExpectNoStaticListeners();
        // The flag is static and would otherwise stay raised for the tests that follow.
        GameHandler::AnalyticsInitialized = false;
    }
    Model::GameData& Data() { return persist.GameData; }

    TempDir dir;
    // Starts from a fixed moment, so no test depends on the real date.
    Engine::Clock clock{DateTime::FromParts(2026, 3, 10, 12, 0, 0)};
    Engine::DataDirectory dataDir{dir.path()};
    PersistData persist{clock, dataDir};
    GameHandler handler;
};

TEST_F(MigrationTest, StartingGrantsPointsByResetsDoneAndDrawsForestsAndOffers) {
    Core::Reset::Start(persist, handler);
    EXPECT_TRUE(persist.IsResetInProgress());
    EXPECT_EQ(Data().ResetPoints, 5);
    EXPECT_EQ(Data().ResetForests.size(), 3u);
    const Model::UpgradeModel& u = *Data().ResetUpgrades;
    EXPECT_EQ(u.CurrentGeneratorOffer.Type, UpgradeType::GENERATOR);
    EXPECT_EQ(u.CurrentBoostOffer.Type, UpgradeType::PRODUCTION);
    EXPECT_EQ(u.CurrentDetailOffer,
              (Model::UpgradeOffer{ForestResources::None, UpgradeType::DETAIL, 1.0f, 5, std::nullopt}));

    Data().ResetsCount = 3;
    // Cleared so that the 6 points below are the second grant by itself: the first start gave 5,
    // and with three resets done it is one more.
    Data().ResetPoints = 0;
    Core::Reset::Start(persist, handler);
    EXPECT_EQ(Data().ResetPoints, 6);
}

TEST_F(MigrationTest, AMigrationLeftOpenComesBackAfterARestartExactly) {
    Core::Reset::Start(persist, handler);
    // Copied, so that the comparison does not depend on what later happens to the live offers.
    const Model::UpgradeModel offers = *Data().ResetUpgrades;
    std::vector<ForestType> forests;
    for (const auto& f : Data().ResetForests)
        forests.push_back(f.Type);
    persist.Save();
    // A second PersistData on the same folder plays the part of the restarted game; what it knows
    // of the migration it can only have from the saved file.
    PersistData next(clock, dataDir);
    next.Awake();
    next.Load();
    EXPECT_TRUE(next.IsResetInProgress());
    EXPECT_EQ(next.GameData.ResetPoints, 5);
    EXPECT_EQ(next.GameData.ResetUpgrades->CurrentGeneratorOffer, offers.CurrentGeneratorOffer);
    EXPECT_EQ(next.GameData.ResetUpgrades->CurrentBoostOffer, offers.CurrentBoostOffer);
    EXPECT_EQ(next.GameData.ResetUpgrades->CurrentDetailOffer, offers.CurrentDetailOffer);
    std::vector<ForestType> loaded;
    for (const auto& f : next.GameData.ResetForests)
        loaded.push_back(f.Type);
    EXPECT_EQ(loaded, forests);

    // Without a migration in progress the saved offers are ignored.
    Data().ResetUpgrades->CurrentGeneratorOffer.Price = 1234;
    persist.GameData.ResetForests.clear();
    PersistData closed(clock, dataDir);
    closed.Awake();
    Core::Reset::NewForest(persist, Core::ForestDefinition::GetForestModelFromType(ForestType::Storm), handler);
    persist.Save();
    // Loaded only after the second save, so it reads the state with no migration open.
    closed.Load();
    EXPECT_FALSE(closed.IsResetInProgress());
    EXPECT_EQ(closed.GameData.ResetUpgrades->CurrentGeneratorOffer, Model::UpgradeOffer{});
    EXPECT_TRUE(closed.GameData.ResetForests.empty());
}

TEST_F(MigrationTest, BuyingUpgradesPaysAndRedrawsTheOffer) {
    Data().ResetPoints = 100;
    // No migration was started here, so the offers have to be drawn before one can be bought.
    Core::Reset::GenerateNewUpgrades(persist);
    Core::Reset::BuyUpgrade(persist, UpgradeType::DETAIL);
    // The first detail offer costs 5, so 100 points become 95, and the next one costs 10.
    EXPECT_EQ(Data().ResetPoints, 95);
    EXPECT_EQ(Data().ResetUpgrades->DetailLevel, 1);
    EXPECT_EQ(Data().ResetUpgrades->CurrentDetailOffer.Price, 10);

    // Taken by value, because buying replaces the current offer with a new one and the bought one
    // is still needed for the checks.
    const Model::UpgradeOffer g = Data().ResetUpgrades->CurrentGeneratorOffer;
    std::vector<Model::UpgradeOffer> reported;
    persist.SetResetUpgradeBought([&](const Model::UpgradeOffer& o) { reported.push_back(o); });
    GameHandler::AnalyticsInitialized = true;
    Core::Reset::BuyUpgrade(persist, UpgradeType::GENERATOR);
    EXPECT_EQ(Data().ResetPoints, 95 - g.Price);
    EXPECT_EQ(Data().ResetUpgrades->PermanentGenerator[g.Resource], static_cast<int>(g.Count));
    // The callback was set after the detail purchase, so the generator offer is the first to be
    // reported.
    EXPECT_EQ(reported, std::vector<Model::UpgradeOffer>{g});

    const Model::UpgradeOffer b = Data().ResetUpgrades->CurrentBoostOffer;
    Core::Reset::BuyUpgrade(persist, UpgradeType::PRODUCTION);
    EXPECT_EQ(Data().ResetUpgrades->PermanentProductionBoost[b.Resource], b.Count);

    const int points = Data().ResetPoints;
    // SPEED is not among the three offers, so the call must neither take points nor report
    // anything: the count stays at the two purchases before it.
    Core::Reset::BuyUpgrade(persist, UpgradeType::SPEED);
    EXPECT_EQ(Data().ResetPoints, points);
    EXPECT_EQ(reported.size(), 2u);
}

TEST_F(MigrationTest, OutlandishSavedNumbersSaturateInsteadOfOverflowing) {
    // What a doctored save can put there: the purchase arithmetic stops at the ends of int.
    Model::UpgradeModel& u = *Data().ResetUpgrades;
    // One above the lowest int, so paying 1000 would pass the end and the points must stop at it.
    Data().ResetPoints = std::numeric_limits<int>::min() + 1;
    // One below the highest int; the offer's count of 1e30 is far more than an int can hold.
    u.DetailLevel = std::numeric_limits<int>::max() - 1;
    u.CurrentDetailOffer =
        Model::UpgradeOffer{ForestResources::None, UpgradeType::DETAIL, 1e30f, 1000, std::nullopt};
    Core::Reset::BuyUpgrade(persist, UpgradeType::DETAIL);
    EXPECT_EQ(Data().ResetPoints, std::numeric_limits<int>::min());
    EXPECT_EQ(u.DetailLevel, std::numeric_limits<int>::max());
    EXPECT_EQ(u.CurrentDetailOffer.Price, std::numeric_limits<int>::max());

    u.PermanentGenerator[ForestResources::Root] = 7;
    // A count that is not a number must add nothing: the 7 generators stay 7. The price of 0 keeps
    // the points out of it.
    u.CurrentGeneratorOffer =
        Model::UpgradeOffer{ForestResources::Root, UpgradeType::GENERATOR, std::nanf(""), 0, std::nullopt};
    Core::Reset::BuyUpgrade(persist, UpgradeType::GENERATOR);
    EXPECT_EQ(u.PermanentGenerator[ForestResources::Root], 7);

    // NewForest counts one more reset, and at the highest int the count has to stay where it is.
    Data().ResetsCount = std::numeric_limits<int>::max();
    Core::Reset::NewForest(persist, Core::ForestDefinition::GetForestModelFromType(ForestType::Lakes), handler);
    EXPECT_EQ(Data().ResetsCount, std::numeric_limits<int>::max());
}

// Fills in values of both kinds before confirming: those a new forest must keep, such as upgrades,
// story progress and seen forests, and those it must clear, such as balances, knowledge, the task
// and temporary boosts.
TEST_F(MigrationTest, ConfirmingKeepsUpgradesAlbumAndSeenForestsAndRebuildsTheRest) {
    Data().ResetPoints = 7;
    Data().ResetsCount = 2;
    Data().ResetUpgrades->PermanentGenerator[ForestResources::Root] = 5;
    // A resource the chosen forest has no generator for grants nothing.
    const auto storm = Core::GeneratorsDefinition::PrepareGenerators(ForestType::Storm);
    auto missing = ForestResources::None;
    // Goes down from the highest resource and takes the first that no generator of the Storm
    // forest makes; None means not found yet and ends the loop once replaced.
    for (int r = Model::ForestResourcesCount - 1; r > 0 && missing == ForestResources::None; --r) {
        bool found = false;
        for (const auto& gen : storm)
            found = found || gen.Resource == static_cast<ForestResources>(r);
        if (!found) missing = static_cast<ForestResources>(r);
    }
    // Without such a resource the grant of 3 below would test nothing.
    ASSERT_NE(missing, ForestResources::None);
    Data().ResetUpgrades->PermanentGenerator[missing] = 3;
    Data().StoryProgress[ForestType::Regular].Add(3);
    Data().SeenForestType.Set(ForestType::Burning, true);
    Data().Resources.Set(ForestResources::Bark, 50);
    Data().SeenKnowledge.Add(1);
    Data().CurrentStory.Add(3);
    Data().TemporaryProductionUpgrades[ForestResources::Water] = 2.25;
    Data().TaskState = Model::TaskState::FinishedTask();
    Data().SeenPanels.Set(Panels::Travel, true);
    persist.ForesHealthProgressed = true;
    Core::Reset::Start(persist, handler);
    // Read after Start, which grants points of its own; confirming must leave this number alone.
    const int points = Data().ResetPoints;

    // The confirmation runs on the game handler of a scene, with the forest's timers under it.
    Engine::Scene scene;
    Engine::TemplateRegistry templates;
    Engine::Container container(scene, templates);
    Engine::GameObject& installer = scene.CreateObject("Installer");
    container.BindInstance(persist);
    // Placing the handler on the installer makes its timers children of that object, so childCount
    // tells how many there are. The handler is created by ResolveEagers, after all it needs has
    // been bound.
    container.Bind<GameHandler>().FromNewComponentOn(installer).NonLazy();
    container.BindFactory<Core::GeneratorHandler::Factory>().FromNewObject();
    container.ResolveEagers();
    GameHandler& game = *container.Resolve<GameHandler>();
    // There must be timers beforehand, or finding none when the reset starts would prove nothing.
    ASSERT_GT(installer.childCount(), 0u);
    std::vector<std::string> order;
    // Both listeners write into one list, which records their order as well as the number of
    // timers at each moment. The subscriptions are kept in named locals so that they last through
    // Confirm.
    const Engine::Subscription started = PersistData::OnResetStarted.Subscribe(
        [&] { order.push_back("started with " + std::to_string(installer.childCount()) + " timers"); });
    const Engine::Subscription completed = PersistData::OnResetCompleted.Subscribe([&] {
        order.push_back("completed with " + std::to_string(installer.childCount()) + " timers");
    });
    Core::Reset::Confirm(game, Core::ForestDefinition::GetForestModelFromType(ForestType::Storm));
    std::size_t stormTimers = 0;
    // Each generator adds 0 or 1, giving the number of timers the new forest should have.
    for (const auto& gen : Data().Generators)
        stormTimers += gen.WorksIn(ForestType::Storm);
    // The old timers must be gone before listeners hear of the start, and the new ones in place
    // before they hear of the end.
    EXPECT_EQ(order, (std::vector<std::string>{"started with 0 timers",
                                               "completed with " + std::to_string(stormTimers) + " timers"}));
    EXPECT_EQ(game.GeneratorHandlerList().size(), stormTimers);

    const Model::GameData& g = Data();
    EXPECT_FALSE(persist.IsResetInProgress());
    EXPECT_FALSE(persist.ForesHealthProgressed);
    EXPECT_EQ(g.CurrentForest->Type, ForestType::Storm);
    EXPECT_EQ(g.ResetPoints, points);
    EXPECT_EQ(g.ResetsCount, 3);
    EXPECT_EQ(g.ResetUpgrades->PermanentGenerator[ForestResources::Root], 5);
    std::vector<std::pair<ForestResources, double>> balances(g.Resources.begin(), g.Resources.end());
    // The whole list is compared, so it also shows that the 50 Bark are gone and that the resource
    // without a generator was granted nothing. Root's 5 come from the permanent generators.
    EXPECT_EQ(balances, (std::vector<std::pair<ForestResources, double>>{{ForestResources::Water, 5.0},
                                                                         {ForestResources::Root, 5.0}}));
    const Model::Generator* root = g.FindGenerator(ForestResources::Root);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->Unlocked);
    EXPECT_TRUE(g.SeenGeneratorCategory[static_cast<int>(root->Category)]);
    EXPECT_TRUE(g.StoryProgress.Find(ForestType::Regular)->Contains(3));
    EXPECT_TRUE(*g.SeenForestType.Find(ForestType::Burning));
    EXPECT_TRUE(*g.SeenForestType.Find(ForestType::Storm));
    EXPECT_TRUE(g.SeenKnowledge.Empty());
    EXPECT_TRUE(g.CurrentStory.Empty());
    EXPECT_FALSE(g.TaskState);
    EXPECT_EQ(g.TemporaryProductionUpgrades[ForestResources::Water], 0.0);
    EXPECT_TRUE(g.ResetForests.empty());
    // Travel was marked as seen above and must be unseen again; Forest is the one panel that
    // counts as seen in the new forest.
    for (const auto& [panel, seen] : g.SeenPanels)
        EXPECT_EQ(seen, panel == Panels::Forest);
    for (const Model::WispKnowledgeModel& k : g.WispKnowledge)
        EXPECT_FALSE(k.Unlocked);
    EXPECT_EQ(g.CurrentForestBeginDate, clock.Now());
}

TEST_F(MigrationTest, KnowledgeUpgradesMultiplyLimitAndSpeed) {
    Model::Generator& target = Data().Generators.at(1);
    // A limit of 10 is set here so that the expected amount below does not depend on the content's
    // own numbers.
    target.Limit = Model::ResourceModel{target.Resource, 10};
    // Remembered before any upgrade, as the speed upgrade changes the timer in place.
    const float timer = target.TimerInSeconds;
    Model::WispKnowledgeModel k;
    k.Upgrade = Model::UpgradeOffer{target.Resource, UpgradeType::PRODUCTION, 1.5f, 0, std::nullopt};
    persist.ApplyWispUpgrade(k);
    persist.ApplyWispUpgrade(k);
    // Two upgrades of 1.5 give 1.5 * 1.5 = 2.25. The first has to count as 1.5 although no boost
    // was stored before it.
    EXPECT_EQ(Data().TemporaryProductionUpgrades[target.Resource], 2.25);
    k.Upgrade->Type = UpgradeType::LIMIT;
    persist.ApplyWispUpgrade(k);
    // The count is still 1.5, and the limit goes from 10 to 11.5: here it is added, not
    // multiplied, whatever the test's name says.
    EXPECT_EQ(target.Limit->Amount, 11.5);
    k.Upgrade->Type = UpgradeType::SPEED;
    k.Upgrade->Count = 0.5f;
    persist.ApplyWispUpgrade(k);
    // For speed the count is a factor on the time, so 0.5 halves the timer.
    EXPECT_EQ(target.TimerInSeconds, timer * 0.5f);
    k.Upgrade->Type = UpgradeType::GENERATOR;
    persist.ApplyWispUpgrade(k);
    // A GENERATOR upgrade given through knowledge leaves the production boost at its 2.25.
    EXPECT_EQ(Data().TemporaryProductionUpgrades[target.Resource], 2.25);
}

TEST_F(MigrationTest, QueuedKnowledgeBecomesSeenOnceWhenTheListOpens) {
    std::vector<int> raised;
    const Engine::Subscription reqsMet =
        PersistData::OnKnowledgeReqMet.Subscribe([&](int id) { raised.push_back(id); });
    // Each call raises the event, repeated or not, but the queue holds an id once: four calls give
    // four events and two queued ids, 4 and 2.
    persist.KnowledgeReqMet(4);
    persist.KnowledgeReqMet(4);
    persist.KnowledgeReqMet(4);
    persist.KnowledgeReqMet(2);
    EXPECT_EQ(raised, (std::vector<int>{4, 4, 4, 2}));
    EXPECT_EQ(persist.QueuedKnowledgeCount(), 2u) << "a closed list's every check must not grow the queue";
    // Being queued is not yet being seen; that takes the call below.
    EXPECT_FALSE(Data().SeenKnowledge.Contains(4));
    persist.SaveKnowledgeQueue();
    EXPECT_EQ(Data().SeenKnowledge, (Utils::OrderedSet<int>{4, 2}));
    // Saving the queue again must not add anything to the ids already seen.
    persist.SaveKnowledgeQueue();
    EXPECT_EQ(Data().SeenKnowledge.Count(), 2u);
}

} // namespace
