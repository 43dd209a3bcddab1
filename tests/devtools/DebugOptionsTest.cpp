// The cheat options, run on the composed game as the debug panel and the
// headless command run them.

#include "devtools/DebugOptions.h"

#include "../support/StaticEvents.h"
#include "../support/TestGame.h"
#include "content/ForestDefinition.h"
#include "economy/GameHandler.h"
#include "economy/GeneratorHandler.h"
#include "engine/core/Log.h"
#include "engine/io/SettingsStore.h"
#include "persistence/PersistData.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace Verdalune;
using Core::GameHandler;
using Core::PersistData;
using DevTools::DebugOptions;
using Model::ForestResources;
using Model::ForestType;
using R = Model::ForestResources;
using Testing::TestGame;

namespace {

// Boots a fresh game for each test and gives short ways into its data. Game and subscriptions are
// members, so a handler that captures the fixture may run only while the fixture exists.
class DebugOptionsTest : public ::testing::Test {
protected:
    void SetUp() override { game.Boot(); }
    // The events belong to the classes and outlive this fixture. Dropping the subscriptions here
    // keeps a later event from calling a handler whose fixture is gone.
    void TearDown() override {
        balanceEvents.Reset();
        resetsCompleted.Reset();
    }

    DebugOptions& Debug() { return game.app.Debug(); }
    GameHandler& Handler() { return game.Get<GameHandler>(); }
    PersistData& Persist() { return game.Get<PersistData>(); }
    Model::GameData& Data() { return Persist().GameData; }
    double Balance(R r) { return Data().Resources.Get(r); }
    // Takes the balance of every resource, so comparing two snapshots shows the expected change
    // and also that no other balance moved.
    std::map<R, double> Balances() {
        std::map<R, double> all;
        for (int r = 0; r < Model::ForestResourcesCount; ++r)
            all[static_cast<R>(r)] = Balance(static_cast<R>(r));
        return all;
    }
    // A failed ASSERT returns from this helper only; the calling test goes on after it, with the
    // failure recorded.
    void Run(std::string_view option) {
        const DebugOptions::RunResult result = Debug().Run(option);
        ASSERT_TRUE(result.ok) << result.text;
    }
    // Counts what the game announces from here on.
    void Listen() {
        balanceEvents = GameHandler::OnUpdateBalance.Subscribe([this](R r) { announced.push_back(r); });
        resetsCompleted = PersistData::OnResetCompleted.Subscribe([this] { ++resets; });
    }

    TestGame game;
    std::vector<R> announced;
    int resets = 0;
    Engine::Subscription balanceEvents, resetsCompleted;
};

} // namespace

TEST_F(DebugOptionsTest, TheRegistryListsEveryOptionOnceUnderItsCategoryInPanelOrder) {
    const auto& options = Debug().Options();
    std::set<std::string> names;
    std::vector<std::string> categories;
    for (const DebugOptions::Option& o : options) {
        EXPECT_TRUE(names.insert(o.name).second) << o.name << " twice";
        if (categories.empty() || categories.back() != o.category) {
            // Reached only when the category differs from the last one recorded. Finding it
            // further back means its options aren't next to each other: an order such as Forest,
            // Income, Forest would fail on the third.
            EXPECT_EQ(std::count(categories.begin(), categories.end(), o.category), 0)
                << o.category << " split";
            categories.push_back(o.category);
        }
    }
    std::vector<std::string> expected = {"Forest", "Progress", "Income", "Panels", "Reset"};
    for (const char* family :
         {"None",          "Water",       "Root",        "Bark",        "Leaf",     "Branch",
          "Sun",           "FruitBranch", "Fruit",       "Resin",       "Ants",     "Wisps",
          "ForestEssence", "Soil",        "Cone",        "Seed",        "Sapling",  "RootCore",
          "MovingRoots",   "Movement",    "PlanterAnt",  "ForestPatch", "Oak",      "Acorn",
          "Boar",          "TreeDisease", "Woodpecker",  "Lumberjack",  "BoarDen",  "Hunter",
          "Bear",          "BearLiar",    "HunterSquad", "Ent",         "Wildfire", "IceWind"}) {
        expected.push_back(family);
        for (const char* n : {"_1", "_100", "_alot"}) {
            const DebugOptions::Option* o = Debug().Find(std::string("Add_") + family + n);
            ASSERT_NE(o, nullptr) << family << n;
            EXPECT_EQ(o->category, family);
        }
    }
    expected.push_back("ResetKnowledge");
    EXPECT_EQ(categories, expected);
    // Adds up the groups in panel order: Forest 16, Progress 1, Income 3, Panels 4, Reset 3, three
    // options for each of 36 families, and ResetKnowledge 1, which makes 136.
    EXPECT_EQ(options.size(), 16u + 1 + 3 + 4 + 3 + 36 * 3 + 1);

    const std::pair<const char*, const char*> named[] = {
        {"ChangeToRegularBasic", "Forest"},    {"ChangeToMountainUnlocked", "Forest"},
        {"DeleteSettingsStore", "Progress"},   {"Add_5Min", "Income"},
        {"Add_1h", "Income"},                  {"Add_BunchWater", "Income"},
        {"UnlockWisps", "Panels"},             {"UnlockSummary", "Panels"},
        {"UnlockForestHealth", "Panels"},      {"UnlockResetPanel", "Panels"},
        {"GetAllTravelTributes", "Reset"},     {"AddResetPoints_5", "Reset"},
        {"OpenBurningForest", "Reset"},        {"Add_ResetKnowledge_1", "ResetKnowledge"},
    };
    for (const auto& [name, category] : named) {
        const DebugOptions::Option* o = Debug().Find(name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_EQ(o->category, category) << name;
    }
    for (int f = 0; f < Model::ForestTypeCount; ++f)
        for (const char* kind : {"Basic", "Unlocked"})
            EXPECT_NE(Debug().Find("ChangeTo" + std::string(Model::ForestTypeNames[f]) + kind), nullptr);
    // Energy is credited under the name Sun, so Add_Energy_1 must not exist, and ResetKnowledge
    // comes in the single amount 1. An empty name has to give null as well.
    for (const char* absent :
         {"Add_Energy_1", "Add_WinterWolf_1", "Add_ResetKnowledge_100", "ChangeForest", ""})
        EXPECT_EQ(Debug().Find(absent), nullptr) << absent;
}

TEST_F(DebugOptionsTest, RunningByNameSaysWhatHappenedOrWhyNot) {
    const DebugOptions::RunResult done = Debug().Run("Add_Water_100");
    EXPECT_TRUE(done.ok);
    EXPECT_EQ(done.text, "ran Add_Water_100");
    // A fresh game starts with 5 Water, so 5 + 100 gives 105.
    EXPECT_EQ(Balance(R::Water), 105);

    // All three calls run while this array is being filled, so the balance check after the loop
    // covers them together. Names are matched with their case, unlike the panel's filter, and an
    // option given an argument is refused without crediting.
    const std::pair<DebugOptions::RunResult, const char*> refused[] = {
        {Debug().Run("Add_Water_7"), "unknown debug option 'Add_Water_7'"},
        {Debug().Run("add_water_100"), "unknown debug option 'add_water_100'"},
        {Debug().Run("Add_Water_100", {"5"}), "Add_Water_100 takes no arguments"},
    };
    for (const auto& [result, text] : refused) {
        EXPECT_FALSE(result.ok) << text;
        EXPECT_EQ(result.text, text);
    }
    EXPECT_EQ(Balance(R::Water), 105);
}

// Goes through three stages: nothing booted, the loading scene, and the loaded game. Options are
// refused in the first two and work in the third.
TEST(DebugOptions, WithNoGameLoadedNothingRunsAndNothingBreaks) {
    TestGame game;
    DebugOptions& debug = game.app.Debug();
    const DebugOptions::RunResult before = debug.Run("Add_1h"); // nothing booted at all
    EXPECT_FALSE(before.ok);
    EXPECT_EQ(before.text, "no game is loaded to run Add_1h on");
    game.app.Boot(); // the loading scene, before its first frame hands over
    // The two direct calls hand back no result to check here, so their refusal is looked for in
    // the error log.
    Engine::LogCapture log;
    debug.ChangeForest(ForestType::Fairy, true);
    debug.OpenBurningForest();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no game is loaded"));
    EXPECT_FALSE(debug.Run("ChangeToFairyUnlocked").ok);
    // A single frame of zero length is enough for the loading scene to hand over, after which the
    // same registry accepts options.
    game.app.RunFrame(0);
    EXPECT_TRUE(debug.Run("Add_Water_1").ok);
}

TEST_F(DebugOptionsTest, CreditingOptionsAddTheirAmountThroughTheEconomy) {
    struct Case {
        const char* option;
        R resource;
        double amount;
    };
    const Case cases[] = {
        {"Add_Sun_100", R::Energy, 100},
        {"Add_Sun_1", R::Energy, 1},
        {"Add_Water_alot", R::Water, 123456789},
        {"Add_None_1", R::None, 1},
        {"Add_IceWind_100", R::IceWind, 100},
        {"Add_FruitBranch_alot", R::FruitBranch, 123456789},
        {"Add_ResetKnowledge_1", R::ResetKnowledge, 1},
        {"Add_BunchWater", R::Water, 1e15},
        {"UnlockWisps", R::Wisps, 1},
        {"UnlockSummary", R::Ants, 1},
        {"UnlockForestHealth", R::MovingRoots, 1},
        {"UnlockResetPanel", R::ResetKnowledge, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        // Taken anew for each case, because the balances build up over the loop: by
        // Add_BunchWater, Water already holds the 123456789 from an earlier case. The sums stay
        // below 2^53, where a double still holds whole numbers exactly, so exact comparison works.
        std::map<R, double> expected = Balances();
        expected[c.resource] += c.amount;
        Listen();
        Run(c.option);
        EXPECT_EQ(Balances(), expected);
        // One credit has to mean one announcement, for the resource that changed. The panel
        // options are held to this too, since they work by crediting one unit of a resource.
        EXPECT_EQ(announced, std::vector<R>{c.resource});
        announced.clear();
    }
}

TEST_F(DebugOptionsTest, IncomeOptionsPayOwnedGeneratorsForTheTimeButNeverClickers) {
    // A fresh game owns only the Water clicker's runs: nothing is paid.
    const std::map<R, double> fresh = Balances();
    ASSERT_GT(Balance(R::Water), 0);
    Listen();
    Run("Add_5Min");
    EXPECT_EQ(Balances(), fresh);
    EXPECT_TRUE(announced.empty());

    // Roots yield 1 Water a second each, leaves 0.5 Energy every 2 s.
    Data().Resources.Set(R::Root, 3);
    Data().Resources.Set(R::Leaf, 2);
    const struct {
        const char* option;
        double seconds;
    } cases[] = {{"Add_5Min", 300}, {"Add_1h", 3600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        std::map<R, double> expected = Balances();
        expected[R::Water] += 3 * 1.0 * c.seconds;
        expected[R::Energy] += 2 * 0.25 * c.seconds;
        Run(c.option);
        EXPECT_EQ(Balances(), expected);
    }
}

// Visits every forest twice, first Basic and then Unlocked, in one running game. Each jump
// therefore starts from the state the previous one left, and the reset count must rise by one
// every time.
TEST_F(DebugOptionsTest, AForestJumpMigratesAndAnUnlockedOneStartsWithEverythingRunning) {
    for (int f = 0; f < Model::ForestTypeCount; ++f)
        for (const bool unlocked : {false, true}) {
            const auto forest = static_cast<ForestType>(f);
            const std::string option =
                "ChangeTo" + std::string(Model::ForestTypeNames[f]) + (unlocked ? "Unlocked" : "Basic");
            SCOPED_TRACE(option);
            const int resetsBefore = Data().ResetsCount;
            Listen();
            // Counted after Listen, so the test's own subscription is in both numbers. A jump that
            // left a subscription behind would raise the second one.
            const std::size_t listeners = PersistData::OnResetCompleted.ListenerCount();
            resets = 0;
            Run(option);
            EXPECT_EQ(resets, 2); // the migration's own, then once more with the new state in place
            EXPECT_EQ(PersistData::OnResetCompleted.ListenerCount(), listeners);
            ASSERT_TRUE(Data().CurrentForest);
            EXPECT_EQ(Data().CurrentForest->Type, forest);
            EXPECT_EQ(Data().ResetsCount, resetsBefore + 1);
            ASSERT_FALSE(Data().Generators.empty());
            // The saved data also lists generators of other forests, while handlers exist only for
            // those that work in the current one.
            EXPECT_EQ(Handler().GeneratorHandlerList().size(),
                      std::count_if(Data().Generators.begin(), Data().Generators.end(),
                                    [&](const Model::Generator& g) { return g.WorksIn(forest); }));

            bool allUnlocked = true;
            for (const Model::Generator& g : Data().Generators) {
                // Ends up true only if every generator is unlocked. A Basic jump therefore needs
                // at least one locked generator, and an Unlocked jump must leave none.
                allUnlocked = allUnlocked && g.Unlocked;
                if (!unlocked) continue;
                EXPECT_EQ(Balance(g.Resource), 100)
                    << Model::ForestResourcesNames[static_cast<int>(g.Resource)];
                EXPECT_TRUE(Data().SeenGeneratorCategory.at(static_cast<std::size_t>(g.Category)));
            }
            EXPECT_EQ(allUnlocked, unlocked);
            if (!unlocked) {
                // The same 5 Water a fresh game starts with, so the previous forest's balance
                // hasn't been carried over.
                EXPECT_EQ(Balance(R::Water), 5);
                continue;
            }
            // Checks both directions: generators that run by themselves must have their timer
            // going, and clickers must not.
            for (const Core::GeneratorHandler* h : Handler().GeneratorHandlerList())
                EXPECT_EQ(h->TimerStarted(), !h->Generator()->Clicker())
                    << Model::ForestResourcesNames[static_cast<int>(h->Generator()->Resource)];
        }
    // The unlocked forest plays: a second of frames credits what its generators make.
    const double energy = Balance(R::Energy), water = Balance(R::Water);
    for (int i = 0; i < 120; ++i) game.app.RunFixedFrame();
    // Either balance rising is enough, as what is made depends on the forest the loop ended in.
    EXPECT_TRUE(Balance(R::Energy) > energy || Balance(R::Water) > water);
}

TEST_F(DebugOptionsTest, OpenBurningForestTakesTheOfferedBurningForestOrDrawsUntilThereIsOne) {
    // Offered: the Burning forest second, marked so that it is told from a fresh one.
    Model::ForestModel offered = Core::ForestDefinition::GetForestModelFromType(ForestType::Burning);
    // Marks the second offer so that it can be told from the third, a plain Burning model. Finding
    // 4321 after the jump proves that the first Burning offer was taken and its own model kept.
    offered.DiscoveryCost = 4321;
    Data().ResetForests = {Core::ForestDefinition::GetForestModelFromType(ForestType::Storm), offered,
                           Core::ForestDefinition::GetForestModelFromType(ForestType::Burning)};
    Data().SeenForestType.Set(ForestType::Storm, true);
    Data().SeenForestType.Set(ForestType::Fairy, true);
    Run("OpenBurningForest");
    ASSERT_TRUE(Data().CurrentForest);
    EXPECT_EQ(Data().CurrentForest->Type, ForestType::Burning);
    EXPECT_EQ(Data().CurrentForest->DiscoveryCost, 4321);
    // Every forest seen before is forgotten but the one left and the one reached.
    EXPECT_EQ(Data().SeenForestType.Count(), 2u);
    // Regular is the forest a fresh game starts in, so it is the one left; Storm and Fairy, marked
    // as seen above, are gone.
    EXPECT_EQ(Data().SeenForestType.GetOr(ForestType::Regular, false), true);
    EXPECT_EQ(Data().SeenForestType.GetOr(ForestType::Burning, false), true);

    // No offer, or none of them Burning: offers are drawn until one holds it.
    const std::vector<std::vector<ForestType>> offers = {
        {}, {ForestType::Storm, ForestType::Lakes, ForestType::Fairy}};
    for (const auto& types : offers) {
        Data().ResetForests.clear();
        for (ForestType t : types)
            Data().ResetForests.push_back(Core::ForestDefinition::GetForestModelFromType(t));
        // Moves back to Regular, since the step before ended in Burning. Only the first of the
        // twenty rounds starts from here; the others jump from Burning to Burning.
        Run("ChangeToRegularBasic");
        for (int i = 0; i < 20; ++i) {
            // The offers are set again before each run, so every round starts without a Burning
            // offer, whatever the last jump left there.
            Data().ResetForests.clear();
            for (ForestType t : types)
                Data().ResetForests.push_back(Core::ForestDefinition::GetForestModelFromType(t));
            Run("OpenBurningForest");
            ASSERT_EQ(Data().CurrentForest->Type, ForestType::Burning);
            // A drawn model has to carry the cost from the definition, so the 4321 set earlier
            // must not have reached it.
            EXPECT_EQ(Data().CurrentForest->DiscoveryCost,
                      Core::ForestDefinition::GetForestModelFromType(ForestType::Burning).DiscoveryCost);
        }
    }
}

TEST_F(DebugOptionsTest, TravelTributesAreCreditedAndResetPointsAddedQuietly) {
    ASSERT_TRUE(Data().CurrentForest);
    // A copy and not a reference, so the later comparison can show that the option left the game's
    // own list alone.
    const std::vector<Model::TravelRequirement> tributes = Data().CurrentForest->TravelRequirement;
    ASSERT_FALSE(tributes.empty());
    std::map<R, double> expected = Balances();
    // Adds instead of assigning, so two tributes asking for the same resource would count with
    // their sum.
    for (const auto& t : tributes) expected[t.ResourceNeeded] += t.AmountNeeded;
    Listen();
    Run("GetAllTravelTributes");
    EXPECT_EQ(Balances(), expected);
    EXPECT_EQ(announced.size(), tributes.size());
    EXPECT_EQ(Data().CurrentForest->TravelRequirement, tributes); // nothing marked paid

    announced.clear();
    const int points = Data().ResetPoints;
    Run("AddResetPoints_5");
    EXPECT_EQ(Data().ResetPoints, points + 5);
    EXPECT_TRUE(announced.empty());
    // Two below the largest int, adding 5 would overflow. The points have to stop at the maximum:
    // 2147483645 + 5 gives 2147483647.
    Data().ResetPoints = std::numeric_limits<int>::max() - 2;
    Run("AddResetPoints_5");
    EXPECT_EQ(Data().ResetPoints, std::numeric_limits<int>::max());
}

// Runs the whole registry in order on a single game, with a frame after each option. Later options
// therefore meet whatever forest and balances the earlier ones left.
TEST_F(DebugOptionsTest, EveryOptionRunsOnALiveGameAndNoneAnnouncesAPropertyChange) {
    int changes = 0;
    std::string property;
    const DebugOptions* sender = nullptr;
    // Declared after the variables its handler writes to, so it is destroyed before them.
    Engine::Subscription watch =
        Debug().PropertyChanged.Subscribe([&](const DebugOptions& s, std::string_view p) {
            ++changes;
            sender = &s;
            property = p;
        });
    for (const DebugOptions::Option& o : Debug().Options()) {
        Run(o.name);
        game.app.RunFixedFrame();
    }
    EXPECT_EQ(changes, 0);
    // Raises the event by hand to show that the handler is connected; without this, the zero above
    // could also come from a subscription that never worked.
    Debug().OnPropertyChanged("Current");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(sender, &Debug());
    EXPECT_EQ(property, "Current");
}

TEST(DebugOptions, DeleteSettingsStoreMakesHintsAndMilestonesDueAgainAndSoundOn) {
    // Held by pointer so that this game can be destroyed in the middle of the test, before the
    // second one starts.
    auto first = std::make_unique<TestGame>();
    first->Boot();
    first->app.WaitForAnalyticsCheck();
    for (int i = 0; i < 10; ++i) first->app.RunFixedFrame();
    ASSERT_EQ(first->app.LoggedEvents(), std::vector<std::string>{"Game_started"});
    Engine::SettingsStore& settings = first->app.Settings();
    settings.SetInt("AudioEnabled", 0);
    for (const char* hint : {"GetWater", "ShowStory", "NewLocation"}) settings.SetInt(hint, 1);

    ASSERT_TRUE(first->app.Debug().Run("DeleteSettingsStore").ok);
    EXPECT_EQ(settings.Count(), 0u);
    EXPECT_EQ(settings.GetInt("AudioEnabled", 1), 1);
    // Opens a second store on the same file, which shows what is on disk and not just what the
    // running game holds in memory.
    EXPECT_EQ(Engine::SettingsStore(*settings.File()).Count(), 0u); // gone from the file too

    // The next start of the same install reports its start again.
    first->app.Quit();
    TempDir install;
    // The copy is made after Quit, so it includes what closing wrote, and before the reset that
    // destroys the first game. The second game then starts from the same data in a directory that
    // outlives it.
    std::filesystem::copy(first->dir.path(), install.path(), std::filesystem::copy_options::recursive);
    first.reset();
    TestGame again(TestGame::Setup{.dataDirectory = install.path()});
    again.Boot();
    again.app.WaitForAnalyticsCheck();
    for (int i = 0; i < 10; ++i) again.app.RunFixedFrame();
    // Had the first start still been remembered in the settings, this list would lack the event.
    EXPECT_EQ(again.app.LoggedEvents(), std::vector<std::string>{"Game_started"});
}

// The inner scope destroys the game before the check, so any listener still on a static event was
// left behind. The two forest jumps come first so that subscriptions made during a jump are
// covered too.
TEST(DebugOptions, NoListenerIsLeftAfterTheGameCloses) {
    {
        TestGame game;
        game.Boot();
        ASSERT_TRUE(game.app.Debug().Run("ChangeToLakesUnlocked").ok);
        ASSERT_TRUE(game.app.Debug().Run("OpenBurningForest").ok);
    }
    Testing::ExpectNoStaticListeners();
}
