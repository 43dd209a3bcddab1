// The task strip and the production summary, played through the protocol.
#include "../support/TestGame.h"
#include "GameSession.h"
#include "content/GeneratorsDefinition.h"
#include "economy/GeneratorHandler.h"
#include "model/ResourceTools.h"
#include "persistence/PersistData.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

using namespace Verdalune;
using Testing::GameSession;
using json = nlohmann::json;
using R = Model::ForestResources;

namespace {

std::string Collect(R resource, double amount) {
    return "Collect " + Utils::ResourceTools::IconAmountFormatted(resource, amount, 100, 100, "#FFFFFF", " ");
}

std::string Name(R resource) { return std::string(Model::ForestResourcesNames[static_cast<std::size_t>(resource)]); }

double Balance(const json& state, R resource) {
    for (const json& entry : state["resources"])
        if (entry[0] == Name(resource)) return entry[1].get<double>();
    return 0;
}

// The line once its fade has run.
std::string TaskLine(GameSession& game) {
    game.Ok("wait 1.6");
    return game.Ok("text TaskPanelController/taskDescription")["rich"];
}

// How full the task bar is, from the widths of its fill and its track.
double BarShown(GameSession& game) {
    const json bar = game.Ui("TaskPanelController/taskProgress");
    return bar["children"][0]["rect"][2].get<double>() / bar["rect"][2].get<double>();
}

// A tap on a generator's button, scrolling the list up to it first as a finger would.
void TapRow(GameSession& game, const std::string& row) {
    const std::string button = row + "/actionButton";
    ASSERT_TRUE(game.Reveal(button));
    game.Tap(button);
}

} // namespace

TEST(TasksRun, TheStripFollowsTheFirstRegularTasksAsTheGameIsPlayedAndAfterARestart) {
    GameSession game;
    EXPECT_EQ(TaskLine(game), Collect(R::Water, 5));
    EXPECT_EQ(game.State()["TaskState"]["initialAmount"], 5);

    // Five drops: 5 gained, task 1 done; the Root row unlocks.
    for (int i = 0; i < 5; ++i) game.Tap("WaterGenerator/actionButton");
    json task = game.State()["TaskState"];
    EXPECT_EQ(task["id"], 2);
    EXPECT_EQ(task["initialAmount"], 0);
    EXPECT_EQ(TaskLine(game), Collect(R::Root, 10));

    // Roots bought one at a time as the water they bring allows.
    std::set<int> seen;
    for (int round = 0; round < 80 && game.State()["TaskState"]["id"] != 4; ++round) {
        TapRow(game, "RootGenerator");
        game.Ok("wait 1");
        const json state = game.State();
        const int id = state["TaskState"]["id"];
        seen.insert(id);
        if (id == 2) {
            EXPECT_NEAR(BarShown(game), Balance(state, R::Root) / 10, 0.01);
        }
        if (id == 3) {
            EXPECT_EQ(state["TaskState"]["initialAmount"], 10) << "task 3 counts from the 10 Root of task 2";
            EXPECT_NEAR(BarShown(game), (Balance(state, R::Root) - 10) / 5, 0.01);
        }
    }
    EXPECT_TRUE(seen.count(3)) << "task 3 came between";
    task = game.State()["TaskState"];
    ASSERT_EQ(task["id"], 4);
    EXPECT_EQ(task["resource"], "Leaf");
    EXPECT_EQ(TaskLine(game), Collect(R::Leaf, 10));
    ASSERT_EQ(game.Quit(), 0);

    GameSession again(game.Dir(), {});
    EXPECT_EQ(again.State()["TaskState"], task);
    EXPECT_EQ(TaskLine(again), Collect(R::Leaf, 10));
    EXPECT_EQ(again.Quit(), 0);
}

namespace {

// A late save written by the test: every generator of the first forest that
// makes something no generator is, unlocked and owned, and some of what they
// make held already; everything else locked. So nothing owned changes, and no
// row is added, while the test reads the figures.
void WriteLateSave(const std::filesystem::path& dataDirectory) {
    Testing::TestGame setup(Testing::TestGame::Setup{.dataDirectory = dataDirectory});
    setup.Boot();
    Model::GameData& data = setup.Get<Core::PersistData>().GameData;
    std::set<R> generators;
    for (const Model::Generator& g : data.Generators) generators.insert(g.Resource);
    double owned = 3;
    for (Model::Generator& g : data.Generators) {
        bool makesOnlyGoods = !g.Clicker() && !g.Profits.empty();
        for (const Model::ResourceModel& p : g.Profits)
            makesOnlyGoods = makesOnlyGoods && p.Amount > 0 && !generators.count(p.Resource);
        if (!makesOnlyGoods) continue;
        g.Unlocked = true;
        data.Resources.Set(g.Resource, owned);
        owned += 4;
        for (const Model::ResourceModel& p : g.Profits)
            data.Resources.Set(p.Resource, std::max(data.Resources.Get(p.Resource), 1.0));
    }
    data.Resources.Set(R::Ants, std::max(data.Resources.Get(R::Ants), 1.0)); // the summary is open to the player
    data.CurrentForest->IncomeModifier = {};
    setup.app.Quit();
}

// What each resource makes per second: every unlocked generator's IncomesPerSecond times the units owned.
std::map<std::string, double> ExpectedIncomes(const json& state) {
    std::vector<Model::Generator> catalogue = Core::GeneratorsDefinition::PrepareGenerators(Model::ForestType::Regular);
    std::map<std::string, double> incomes;
    for (const json& entry : state["generators"]) {
        if (!entry[1]["unlocked"].get<bool>()) continue;
        for (Model::Generator& g : catalogue) {
            if (Name(g.Resource) != entry[0] || g.Clicker()) continue;
            Core::GeneratorHandler handler;
            handler.SetGenerator(&g);
            for (const Model::ResourceModel& income : handler.IncomesPerSecond())
                incomes[Name(income.Resource)] += entry[1]["owned"].get<double>() * income.Amount;
        }
    }
    return incomes;
}

// The summary's rows as shown: resource -> the income text as set.
std::map<std::string, std::string> SummaryShown(GameSession& game) {
    std::map<std::string, std::string> shown;
    const json rows = game.Ui("SummaryController/SummaryList/_ListContent")["children"];
    for (const json& row : rows) {
        const std::string name = row["name"];
        const std::string resource = name.substr(std::string("GeneratorIncomesPanel_").size());
        shown[resource] = game.Ok("text " + name + "/_Income")["rich"];
    }
    return shown;
}

} // namespace

TEST(SummaryRun, TheFiguresAreTheGeneratorsIncomesPerSecondAndComeBackInANewSession) {
    auto dir = std::make_shared<TempDir>();
    WriteLateSave(dir->path() / "data");
    std::map<std::string, std::string> first;
    {
        GameSession game(dir, {});
        game.Tap("LocationButton_Summary");
        EXPECT_EQ(game.State()["panel"], "Summary");
        const std::map<std::string, double> expected = ExpectedIncomes(game.State());
        first = SummaryShown(game);
        ASSERT_GE(first.size(), 3u);
        for (const auto& [resource, text] : first) {
            const auto it = expected.find(resource);
            ASSERT_NE(it, expected.end()) << resource << " has a row but nothing makes it";
            const auto r = *Model::ParseForestResources(resource);
            EXPECT_EQ(text, Utils::ResourceTools::IconAmountFormatted(r, it->second, 100, 100, "#FFFFFF", " ") + "/s")
                << resource;
        }
        // Every income there is shows.
        for (const auto& [resource, income] : expected)
            if (income != 0) {
                EXPECT_TRUE(first.count(resource)) << resource << " makes income but has no row";
            }

        // Folded out, a row lists each producer.
        const std::string row = game.Ui("SummaryController/SummaryList/_ListContent")["children"][0]["name"];
        const double folded = game.Ui(row)["rect"][3];
        game.Tap(row + "/mainButton");
        EXPECT_GT(game.Ui(row)["rect"][3].get<double>(), folded);
        EXPECT_NE(game.Ok("text " + row + "/Production/productionList")["text"].get<std::string>().find("Produced by:"),
                  std::string::npos);
        game.Ok("wait 3");
        EXPECT_EQ(SummaryShown(game), first) << "owned counts stayed, and so did the figures";
        if (const char* shots = std::getenv("VERDALUNE_SCREENSHOT_DIR")) {
            game.Ok("screenshot " + GameSession::Quoted((std::filesystem::path(shots) / "summary_run.png").string()));
        }
        ASSERT_EQ(game.Quit(), 0);
    }
    GameSession again(dir, {});
    again.Tap("LocationButton_Summary");
    EXPECT_EQ(SummaryShown(again), first);
    EXPECT_EQ(again.Quit(), 0);
}
