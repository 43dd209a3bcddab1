// The Wisps panel played through the protocol: a game that has its first wisp
// sees the Wisps button appear and pulse with its hint (once), opens the panel
// on exactly the items one wisp allows, buys one with taps and finds its
// generator among the rows; all of it still there in the next session.

#include "GameSession.h"
#include "engine/core/DateTime.h"
#include "engine/io/DataDirectory.h"
#include "persistence/PersistData.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using Verdalune::Testing::GameSession;
using Json = nlohmann::json;
namespace Model = Verdalune::Model;

namespace {

// A first-start save with one wisp and some forest essence, as a game a little
// way in would have it, written where a session in `dir` finds it.
void WriteSave(const std::filesystem::path& dataDir) {
    using namespace Verdalune;
    Engine::Clock clock{Engine::DateTime(Verdalune::Testing::SessionClockStart, Engine::DateTimeKind::Local)};
    Engine::DataDirectory directory{dataDir};
    Core::PersistData persist{clock, directory};
    persist.Awake();
    persist.Load();
    persist.GameData.Resources.Set(Model::ForestResources::Wisps, 1);
    persist.GameData.Resources.Set(Model::ForestResources::ForestEssence, 150);
    persist.Save();
}

double Balance(const Json& state, const std::string& resource) {
    for (const Json& pair : state["resources"])
        if (pair[0] == resource) return pair[1].get<double>();
    return 0;
}
const Json* Generator(const Json& state, const std::string& resource) {
    for (const Json& pair : state["generators"])
        if (pair[0] == resource) return &pair[1];
    return nullptr;
}
bool KnowledgeBought(const Json& state, int id) {
    for (const Json& item : state["WispKnowledge"])
        if (item["ID"] == id) return item["Unlocked"].get<bool>();
    return false;
}
// The names of the cards on the list.
std::vector<std::string> Cards(GameSession& game) {
    std::vector<std::string> names;
    const Json list = game.Ui("WispKnowledgeList/WispList/_ListContent");
    for (const Json& card : list["children"])
        names.push_back(card["name"]);
    return names;
}
double IconWidth(GameSession& game) { return game.Ui("LocationButton_Wisps/_Icon")["rect"][2].get<double>(); }

// Where the look of the screens goes when asked for (VERDALUNE_SCREENSHOT_DIR).
void Shot(GameSession& game, const std::string& name) {
    if (const char* dir = std::getenv("VERDALUNE_SCREENSHOT_DIR"))
        game.Ok("screenshot " + GameSession::Quoted((std::filesystem::path(dir) / name).string()));
}

} // namespace

TEST(WispKnowledgeRun, TheFirstWispOpensThePanelAndAnItemBoughtWithTapsStays) {
    auto dir = std::make_shared<TempDir>();
    WriteSave(dir->path() / "data");
    double essence = 0;
    {
        GameSession game(dir, {});
        ASSERT_EQ(game.Ok("find LocationButton_Wisps")["paths"].size(), 1u);
        EXPECT_EQ(game.State()["SeenPanels"]["Wisps"], true);

        // The first look finds two items ready: the button pulses; its hint says so once the Water
        // hint has had its four seconds (one hint at a time).
        const double still = IconWidth(game);
        game.Ok("wait 1.6");
        EXPECT_EQ(game.State()["hints"], Json::array({"GetWater"}));
        game.Ok("wait 0.5");
        EXPECT_GT(IconWidth(game), still * 1.1);
        game.Ok("wait 2.1");
        EXPECT_EQ(game.State()["hints"], Json::array({"NewLocation"}));
        Shot(game, "wisps-button.png");
        // Once per install: the looks that follow pulse on without it.
        game.Ok("wait 4.1");
        EXPECT_EQ(game.State()["hints"], Json::array());
        EXPECT_EQ(game.Ok("settings")["settings"]["NewLocation"], 1);

        game.Tap("LocationButton_Wisps");
        EXPECT_EQ(game.State()["panel"], "Wisps");
        EXPECT_EQ(Cards(game), (std::vector<std::string>{"WispKnowledgePanel_0", "WispKnowledgePanel_2"}));
        EXPECT_EQ(game.Ok("text WispKnowledgePanel_0/title")["text"], "Growing strategy");
        EXPECT_EQ(game.State()["SeenKnowledge"], Json::array({0, 2}));
        Shot(game, "wisps-panel.png");

        const Json before = game.State();
        ASSERT_FALSE((*Generator(before, "RootCore"))["unlocked"].get<bool>());
        EXPECT_EQ(game.Tap("WispKnowledgePanel_0/actionButton")["interactable"], true);
        const Json bought = game.State();
        // The wisp keeps bringing essence: what the tap took is the price (within a frame's gain).
        essence = Balance(bought, "ForestEssence");
        EXPECT_NEAR(Balance(before, "ForestEssence") - essence, 100, 0.5);
        EXPECT_TRUE(KnowledgeBought(bought, 0));
        EXPECT_EQ((*Generator(bought, "RootCore"))["unlocked"], true);
        EXPECT_EQ((*Generator(bought, "RootCore"))["state"], "New");
        // The unlock brings the Forest panel back with the new row.
        EXPECT_EQ(bought["panel"], "Forest");
        EXPECT_EQ(game.Ok("find RootCoreGenerator")["paths"].size(), 1u);
        Shot(game, "wisps-bought-forest.png");
        EXPECT_EQ(game.Quit(), 0);
    }
    {
        GameSession again(dir, {});
        const Json state = again.State();
        EXPECT_TRUE(KnowledgeBought(state, 0));
        EXPECT_EQ((*Generator(state, "RootCore"))["unlocked"], true);
        EXPECT_EQ(state["SeenKnowledge"], Json::array({0, 2}));
        EXPECT_DOUBLE_EQ(Balance(state, "ForestEssence"), essence);

        again.Tap("LocationButton_Wisps");
        again.Ok("wait 1.6");
        EXPECT_EQ(Cards(again), std::vector<std::string>{"WispKnowledgePanel_2"});
        again.Tap("WispKnowledgeList/Header/ShowUnlockedButton");
        EXPECT_EQ(again.Ok("text ShowUnlockedButton/_BtnText")["text"], "Show Unlocks");
        EXPECT_EQ(Cards(again), std::vector<std::string>{"WispKnowledgePanel_0"});
        Shot(again, "wisps-bought-view.png");
        EXPECT_EQ(again.Quit(), 0);
    }
}

TEST(WispKnowledgeRun, ABonusWispComesWithinTwelveMinutesOfPlayAndItsWindowOnlyCloses) {
    auto dir = std::make_shared<TempDir>();
    WriteSave(dir->path() / "data");
    GameSession game(dir, {{}, {"--seed", "3"}});
    game.Ok("wait 479");
    EXPECT_EQ(game.Ok("find BonusWisp")["paths"].size(), 0u);
    int minutes = 0;
    while (game.Ok("find BonusWisp")["paths"].empty() && minutes < 5) {
        game.Ok("wait 60");
        ++minutes;
    }
    ASSERT_EQ(game.Ok("find BonusWisp")["paths"].size(), 1u) << "none by twelve minutes";
    Shot(game, "bonus-wisp.png");
    const Json before = game.State();
    game.Tap("BonusWisp");
    EXPECT_EQ(game.State()["popups"], Json::array({"WispRewardWindow"}));
    EXPECT_EQ(game.Ok("find BonusWisp")["paths"].size(), 0u);
    Shot(game, "wisp-reward.png");
    game.Tap("WispRewardWindow/Card/_Confirm");
    const Json after = game.State();
    EXPECT_EQ(after["popups"], Json::array());
    EXPECT_EQ(after["ForestKey"], before["ForestKey"]);
    // Nothing granted: the only changes are what the wisp generator brought in the two taps' frames.
    EXPECT_NEAR(Balance(after, "ForestEssence"), Balance(before, "ForestEssence"), 1.0);
    EXPECT_DOUBLE_EQ(Balance(after, "Wisps"), Balance(before, "Wisps"));
    EXPECT_EQ(game.Quit(), 0);
}
