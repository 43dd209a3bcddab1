// A new player's first hour, played through the protocol as a player plays an
// idle game: half a minute of tapping and buying what can be bought, reading the
// pages as they come, then away for a while and back; and again. Along the way
// the screen must show what the player decides with: by mid game four whole
// generator rows at once, every row its units owned and what they make per
// second, every balance its change per second, the forest's name, and the
// welcome-back window the real time away.
#include "GameSession.h"
#include "Moves.h"
#include "utils/MoneyFormat.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Verdalune::Testing::GameSession;
using nlohmann::json;
namespace Moves = Verdalune::Testing::Moves;

double Balance(const json& state, const std::string& resource) {
    for (const auto& entry : state["resources"])
        if (entry[0] == resource) return entry[1].get<double>();
    return 0;
}

// A number as the game writes it: the short number and its scale word.
std::string Written(double amount) {
    const Verdalune::Utils::MoneyDetail d = Verdalune::Utils::MoneyFormat::GetNumberDetails(amount);
    return d.FormattedNumber() + d.Scale();
}

// A rect in protocol units: [x, y, w, h], y down.
struct Box {
    double x, y, w, h;
};
Box BoxOf(const json& node) {
    const json& r = node["rect"];
    return {r[0].get<double>(), r[1].get<double>(), r[2].get<double>(), r[3].get<double>()};
}

// Some minutes of play: the pages read as they come, water tapped; every second a new row pressed
// (a player looks at what just came), else the newest generator that can be bought bought.
void Play(GameSession& game, int seconds) {
    for (int s = 0; s < seconds; ++s) {
        if (game.Shows("StoryHandler/StoryCard/_NextStoryButton")) game.Tap("StoryHandler/StoryCard/_NextStoryButton");
        // The wandering wisp: a player taps it and thanks it.
        if (game.Shows("BonusWisp/Glow")) game.Tap("MainPanelController/BonusWisp/Glow");
        if (game.Shows("WispRewardWindow/Card/_Confirm")) game.Tap("WispRewardWindow/Card/_Confirm");
        if (game.Shows("IdleIncomeDialog/Card/acceptButton")) game.Tap("IdleIncomeDialog/Card/acceptButton");
        const json state = game.State();
        std::vector<std::string> affordable;
        for (const auto& entry : state["generators"])
            if (entry[1]["unlocked"] == true && entry[1]["state"] == "CanBuy")
                affordable.insert(affordable.begin(), entry[0].get<std::string>());
        for (const auto& entry : state["generators"])
            if (entry[1]["unlocked"] == true && entry[1]["state"] == "New")
                affordable.insert(affordable.begin(), entry[0].get<std::string>());
        if (!affordable.empty() && affordable.front() != "Water")
            Moves::Press(game, affordable.front() + "Generator/actionButton");
        else
            Moves::Press(game, "WaterGenerator/actionButton");
        game.Ok("wait 1");
    }
}

} // namespace

TEST(FirstHourRun, ANewPlayersFirstHourShowsTheRowsAndTheNumbersItDecidesWith) {
    GameSession game;
    EXPECT_EQ(game.Text("MainPanelController/ForestName"), "Regular");
    // The first drops, the first roots.
    Moves::TapWater(game, 12);
    for (int minute = 0; minute < 60; minute += 6) {
        Play(game, 30);
        // Away five and a half minutes: the window says so, and names what the forest brought.
        game.Ok("away 330");
        game.Ok("wait 1");
        if (game.Shows("IdleIncomeDialog/Card/acceptButton")) {
            const std::string away = game.Text("IdleIncomeDialog/Card/Content/idleDescription");
            EXPECT_NE(away.find("You were away for\n5 minutes 30 seconds"), std::string::npos) << away;
            const std::string brought = game.Text("IdleIncomeDialog/Card/Content/Well/Incomes/Content/idleIncomes");
            EXPECT_NE(brought.find("Water  +"), std::string::npos) << brought;
            game.Tap("IdleIncomeDialog/Card/acceptButton");
        }
    }
    const json state = game.State();
    ASSERT_GE(Balance(state, "Root"), 10) << "a first hour grows roots";

    // Mid game at rest: the page read and folded away, the Forest panel.
    if (game.Shows("StoryHandler/StoryCard/_NextStoryButton")) game.Tap("StoryHandler/StoryCard/_NextStoryButton");
    game.Ok("wait 16");
    EXPECT_EQ(game.State()["panel"], "Forest");
    const Box list = BoxOf(game.Ui("GeneratorsListView/GeneratorList"));
    int whole = 0;
    const json rows = game.Ui("GeneratorList/GeneratorListContent")["children"];
    for (const json& row : rows) {
        const Box r = BoxOf(row);
        if (r.y >= list.y - 0.5 && r.y + r.h <= list.y + list.h + 0.5) ++whole;
    }
    EXPECT_GE(whole, 4) << "whole rows in sight at once";
    std::printf("after the first hour: %d whole rows of %zu in sight, %s roots, %s water\n", whole, rows.size(),
                Written(Balance(state, "Root")).c_str(), Written(Balance(state, "Water")).c_str());
    EXPECT_GE(rows.size(), 5u);

    // Every row: the units owned and what they make, as the state has them.
    const json now = game.State();
    for (const json& row : rows) {
        const std::string name = row["name"].get<std::string>();
        const std::string resource = name.substr(0, name.size() - std::string("Generator").size());
        if (resource == "Water") {
            EXPECT_EQ(game.Text(name + "/Info/output"), "+1 a press");
            continue;
        }
        double owned = 0;
        for (const auto& entry : now["generators"])
            if (entry[0] == resource) owned = entry[1]["owned"].get<double>();
        EXPECT_EQ(game.Text(name + "/Info/owned"), Written(owned) + " owned") << name;
        const std::string output = game.Text(name + "/Info/output");
        EXPECT_NE(output.find("/s"), std::string::npos) << name << ": " << output;
    }
    // Roots make a drop a second each: the Water balance's rate says so.
    const double roots = Balance(now, "Root");
    EXPECT_EQ(game.Text("ResourceSlot_Water/rateText").rfind("+" + Written(roots), 0), 0u)
        << game.Text("ResourceSlot_Water/rateText") << " with " << roots << " roots";
    EXPECT_EQ(game.Text("ResourceSlot_Water/resourceText"), " " + Written(Balance(now, "Water")));
    EXPECT_EQ(game.Text("MainPanelController/ForestName"), "Regular");
    game.Ok("screenshot " + GameSession::Quoted((game.Dir()->path() / "first-hour.png").string()));
    EXPECT_EQ(game.Quit(), 0);
}
