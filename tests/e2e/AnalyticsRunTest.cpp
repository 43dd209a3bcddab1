// The game's milestones through the protocol: `analytics` lists what this session
// logged, exactly as analytics.jsonl holds it; each milestone goes once per
// install, across sessions on the same data directory; a service that is not
// available logs nothing, says why in the log, and the game plays on.
#include "GameSession.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using Verdalune::Testing::GameSession;
using nlohmann::json;

constexpr int SentMarker = 2147483647;

// The events of the analytics file, as the protocol lists them.
json EventsInFile(const GameSession& game) {
    json events = json::array();
    std::ifstream file(game.DataDir() / "analytics.jsonl");
    for (std::string line; std::getline(file, line);) events.push_back(json::parse(line));
    return events;
}

json Events(GameSession& game) { return game.Ok("analytics")["events"]; }

std::vector<std::string> Names(const json& events) {
    std::vector<std::string> names;
    for (const json& e : events) names.push_back(e["event"]);
    return names;
}

bool LogHas(GameSession& game, const std::string& text) {
    const json answer = game.Ok("log 10000");
    for (const json& line : answer["lines"])
        if (line.get<std::string>().find(text) != std::string::npos) return true;
    return false;
}

// The protocol answers the same as the file holds, line for line, after the
// lines of the sessions before.
void ExpectLoggedAsInTheFile(GameSession& game, const std::vector<std::string>& names, std::size_t before = 0) {
    const json events = Events(game);
    EXPECT_EQ(Names(events), names);
    json file = EventsInFile(game);
    ASSERT_EQ(file.size(), before + events.size());
    file.erase(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(events, file);
}

} // namespace

TEST(AnalyticsRun, TheStartIsLoggedAtItsFrameWithTheClocksTimeAndOncePerInstall) {
    auto dir = std::make_shared<TempDir>();
    {
        GameSession game(dir, {});
        // The check answered before the first frame; the poll first looks a tenth of a second in.
        EXPECT_TRUE(Events(game).empty());
        game.Frames(4);
        EXPECT_TRUE(Events(game).empty());
        game.Frames(1);
        const json events = Events(game);
        EXPECT_EQ(events, json::parse(R"([{"event": "Game_started", "time": "2026-03-10T12:00:00.083"}])"));
        EXPECT_EQ(events, EventsInFile(game));
        game.Frames(600);
        ExpectLoggedAsInTheFile(game, {"Game_started"});
        EXPECT_EQ(game.Ok("settings")["settings"]["Game_started"], SentMarker);
        EXPECT_FALSE(LogHas(game, "not available"));
        EXPECT_EQ(game.Quit(), 0);
    }
    GameSession again(dir, {});
    again.Frames(600);
    EXPECT_TRUE(Events(again).empty()) << "sent by the first session";
    EXPECT_EQ(Names(EventsInFile(again)), std::vector<std::string>{"Game_started"});
    EXPECT_EQ(again.Quit(), 0);
}

#if VERDALUNE_DEVTOOLS
namespace {

// Whether the composed game shows objects of that name (a screen not in this build shows none).
bool Shows(GameSession& game, const std::string& name) { return !game.Ok("find " + name)["paths"].empty(); }

} // namespace

// A migration (here the debug options' forest jump, which is one) starts and finishes a reset.
TEST(AnalyticsRun, AResetIsLoggedOnceAndClearingTheSettingsStoreMakesEveryMilestoneDueAgain) {
    auto dir = std::make_shared<TempDir>();
    {
        GameSession game(dir, {});
        // Before the service was first used nothing listens: this migration is not logged.
        game.Ok("debug ChangeToStormBasic");
        game.Frames(5);
        ExpectLoggedAsInTheFile(game, {"Game_started"});
        game.Ok("debug ChangeToLakesBasic");
        ExpectLoggedAsInTheFile(game, {"Game_started", "Opened_reset_panel", "Finalized_reset"});
        game.Ok("debug OpenBurningForest");
        game.Ok("debug ChangeToRegularUnlocked");
        game.Frames(60);
        ExpectLoggedAsInTheFile(game, {"Game_started", "Opened_reset_panel", "Finalized_reset"});
        const json settings = game.Ok("settings")["settings"];
        for (const char* event : {"Game_started", "Opened_reset_panel", "Finalized_reset"})
            EXPECT_EQ(settings.value(event, 0), SentMarker) << event;
        EXPECT_EQ(game.Quit(), 0);
    }
    {
        GameSession game(dir, {});
        game.Frames(60);
        game.Ok("debug ChangeToStormBasic");
        EXPECT_TRUE(Events(game).empty());
        game.Ok("debug DeleteSettingsStore");
        game.Ok("debug ChangeToLakesBasic");
        EXPECT_TRUE(Events(game).empty()) << "this session's listeners are gone with their events";
        EXPECT_EQ(game.Quit(), 0);
    }
    GameSession game(dir, {});
    game.Frames(5);
    game.Ok("debug ChangeToFairyBasic");
    ExpectLoggedAsInTheFile(game, {"Game_started", "Opened_reset_panel", "Finalized_reset"}, 3);
    EXPECT_EQ(game.Quit(), 0);
}

// The milestones a player reaches by taps: water and fruit bought on their rows,
// the next story page turned, the panels opened by their location buttons. The
// debug options only bring the game to where the tap is due (resources, a forest
// with everything unlocked).
TEST(AnalyticsRun, TheMilestonesOfTapsAreLoggedOnceAcrossSessions) {
    auto dir = std::make_shared<TempDir>();
    struct Step {
        std::vector<std::string> setup;
        std::string needs; // the object the taps need: it must show
        std::vector<std::string> taps;
        std::vector<std::string> sends; // in the first session
    };
    const std::string water = "WaterGenerator/actionButton", fruit = "FruitGenerator/actionButton";
    // What lies below the panel area is scrolled to (see the loop below).
    const std::string scroll = "reveal " + fruit;
    const std::vector<Step> steps = {
        {{}, water, {"tap " + water, "frames 60"}, {"Bought_water"}},
        {{}, water, {"tap " + water, "frames 60"}, {}},
        // The second page is due at 10 Root, the third at 10 Leaf: the first session turns to
        // the second, the next one to the third.
        {{"debug Add_Root_100", "debug Add_Leaf_100", "wait 2.5"}, "_NextStoryButton", {"tap _NextStoryButton"},
         {"Seen_next_story"}},
        // A forest jump is a migration, started and finished; then the fruit clicker is
        // affordable and shown first by its filter.
        {{"debug ChangeToRegularUnlocked", "debug Add_Sun_alot", "debug Add_Water_alot",
          "tap FilterPanelView/_ListContent/Action"},
         fruit,
         {scroll, "tap " + fruit},
         {"Opened_reset_panel", "Finalized_reset", "Bought_fruit"}},
        {{}, fruit, {"frames 1800", scroll, "tap " + fruit}, {}}, // its 30-second run over
        {{}, "LocationButton_Forest", {"tap LocationButton_Forest"}, {}},
        {{"debug UnlockWisps"}, "LocationButton_Wisps", {"tap LocationButton_Wisps"}, {"Opened_wisp_knowledge_panel"}},
        {{}, "LocationButton_Wisps", {"tap LocationButton_Forest", "tap LocationButton_Wisps"}, {}},
        {{"debug UnlockSummary"}, "LocationButton_Summary", {"tap LocationButton_Summary"}, {"Opened_summary_panel"}},
        {{"debug UnlockForestHealth"}, "LocationButton_ForestHealth", {"tap LocationButton_ForestHealth"},
         {"Opened_forest_health_panel"}},
        {{"debug UnlockResetPanel"}, "LocationButton_Travel", {"tap LocationButton_Travel"}, {}},
    };
    for (int session = 0; session < 2; ++session) {
        SCOPED_TRACE(session == 0 ? "first session" : "the next session");
        GameSession game(dir, {});
        game.Frames(5);
        std::vector<std::string> expected = session == 0 ? std::vector<std::string>{"Game_started"}
                                                         : std::vector<std::string>{};
        for (const Step& step : steps) {
            SCOPED_TRACE(step.needs + (step.taps.empty() ? "" : ": " + step.taps.back()));
            for (const std::string& command : step.setup) game.Ok(command);
            ASSERT_TRUE(Shows(game, step.needs)) << step.needs << " did not show";
            for (const std::string& command : step.taps) {
                if (command.starts_with("reveal ")) game.Reveal(command.substr(7));
                else game.Ok(command);
            }
            if (session == 0) expected.insert(expected.end(), step.sends.begin(), step.sends.end());
            EXPECT_EQ(Names(Events(game)), expected);
        }
        EXPECT_EQ(game.Quit(), 0);
    }
}
#endif

TEST(AnalyticsRun, WithoutTheServiceNothingIsLoggedTheLogNamesTheStatusAndTheGamePlaysOn) {
    const struct {
        const char* mode;
        const char* says;
    } cases[] = {
        {"unavailable", "Analytics dependencies are not available: status 1 (unavailable)"},
        {"failing", "Analytics dependencies are not available: status 2 (check failed)"},
        {"throwing", "Analytics dependency check could not be requested: the analytics service refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        auto dir = std::make_shared<TempDir>();
        const GameSession::Options options{Verdalune::Testing::SessionClockStart, {"--analytics", c.mode}};
        {
            GameSession game(dir, options);
            EXPECT_TRUE(LogHas(game, c.says));
            game.Frames(600);
#if VERDALUNE_DEVTOOLS
            // A migration and a credit go as ever.
            game.Ok("debug ChangeToStormBasic");
            game.Ok("debug Add_Root_100");
            const json state = game.State();
            EXPECT_EQ(state["forest"], "Storm");
            EXPECT_EQ(state["ResetsCount"], 1);
            EXPECT_EQ(state["resources"], json::parse(R"([["Water", 5], ["Root", 100]])"));
#endif
            game.Ok("away 3600");
            game.Frames(60);
            EXPECT_TRUE(Events(game).empty());
            EXPECT_TRUE(EventsInFile(game).empty());
            const json settings = game.Ok("settings")["settings"];
            for (const auto& [key, value] : settings.items())
                EXPECT_NE(value, SentMarker) << key << ": no milestone is marked as sent";
            EXPECT_EQ(game.Quit(), 0);
        }
        // The next session comes back to what this one played.
        GameSession again(dir, options);
#if VERDALUNE_DEVTOOLS
        EXPECT_EQ(again.State()["forest"], "Storm");
#endif
        again.Frames(60);
        EXPECT_TRUE(Events(again).empty());
        EXPECT_EQ(again.Quit(), 0);
    }
}
