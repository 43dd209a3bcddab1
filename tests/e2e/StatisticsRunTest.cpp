// The statistics window, read as a player reads it: the figures counted since
// this version first ran, kept across restarts and a migration, in a file of
// their own that leaves the save as it was.
#include "GameSession.h"
#include "Moves.h"
#include "SavedGame.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>

namespace {

using namespace Verdalune;
using Model::ForestResources;
using Testing::GameSession;
namespace Moves = Testing::Moves;
using nlohmann::json;
namespace fs = std::filesystem;

// The lines sit in the statistics window, so it has to be open: call this between OpenStatistics
// and CloseStatistics.
std::string Figure(GameSession& game, const std::string& line) {
    return game.Text("StatisticsView/Card/Content/Well/Figures/Content/" + line + "/value");
}

// "1 h 05 min", "12 min 05 s", "45 s" as seconds (to the minute or second shown).
double Seconds(const std::string& time) {
    // Adds up each number and unit found: "1 h 05 min" is 1 * 3600 + 5 * 60 = 3900. A text with no
    // such part gives 0.
    double seconds = 0;
    static const std::regex part(R"((\d+) (d|h|min|s)\b)");
    for (auto it = std::sregex_iterator(time.begin(), time.end(), part); it != std::sregex_iterator(); ++it) {
        const double n = std::stod((*it)[1]);
        const std::string unit = (*it)[2];
        seconds += n * (unit == "d" ? 86400 : unit == "h" ? 3600 : unit == "min" ? 60 : 1);
    }
    return seconds;
}

// The commas go first because stol stops at the first character that is no digit: "1,234" would
// read as 1.
long Count(const std::string& text) { return std::stol(std::regex_replace(text, std::regex(","), "")); }

// Reaches the window through the settings, which stay open beneath it. The taps on the way are
// counted by the game too, and the tests reckon with them. A failed assertion here leaves only
// this helper, not the test that called it.
void OpenStatistics(GameSession& game) {
    Moves::OpenSettings(game);
    Moves::PressInSettings(game, "statisticsButton");
    game.Frames(30);
    ASSERT_EQ(game.State()["popups"], json::array({"SettingsView", "StatisticsView"}));
}

// Closes from the top down, the statistics before the settings under them, so that the next taps
// reach the forest screen again.
void CloseStatistics(GameSession& game) {
    game.Tap("StatisticsView/Card/closeButton");
    game.Tap("SettingsView/Card/exitButton");
    game.Frames(30);
}

// Travel on, the first forest offered picked and the migration confirmed, by taps.
void Migrate(GameSession& game) {
    game.Tap("LocationButton_Travel");
    game.Frames(10);
    game.Tap("TravelCard/_TravelButton");
    game.Frames(10);
    game.Tap("ResetView/StepBar/ForestButton");
    // The name of the card depends on the forest offered, so it is read from the screen instead of
    // being written here.
    const json offered = game.Ui("ResetView/ForestScreen/Cards/_ForestPickerContent");
    ASSERT_FALSE(offered["children"].empty());
    game.Tap(offered["children"][0]["name"].get<std::string>() + "/_MainButton");
    game.Tap("ResetView/StepBar/_SummaryButton");
    game.Tap("SummaryCard/_ConfirmResetButton");
    game.Frames(10);
    ASSERT_FALSE(game.Shows("ResetView"));
}

TEST(StatisticsRun, TheFiguresCountFromTheFirstRunAndLastAcrossRestartsAndAMigration) {
    // Shared by the three sessions, so each one starts from what the one before left on disk.
    auto dir = std::make_shared<TempDir>();
    Model::GameData late = Testing::LateGame(3, 1e6);
    // With every requirement already bought, Migrate can go straight to the travel button.
    for (Model::TravelRequirement& r : late.CurrentForest->TravelRequirement) r.Bought = true;
    late.Resources.Set(ForestResources::ResetKnowledge, 1);
    Testing::WriteSave(dir->path() / "data", late);

    double played = 0;
    long taps = 0;
    {
        // The block ends this session before the next one opens the same directory.
        GameSession game(dir, {});
        game.Frames(5);
        for (int i = 0; i < 3; ++i) Moves::Press(game, "WaterGenerator/actionButton");
        game.Ok("wait 10");
        OpenStatistics(game);
        EXPECT_EQ(game.Text("StatisticsView/Card/Content/countingNote"),
                  "Counted since 10 March 2026, when this version of the game first ran here");
        played = Seconds(Figure(game, "Stat_TimePlayed"));
        // The wait alone makes 10 seconds; the frames and taps around it may add up to two more.
        EXPECT_GE(played, 10);
        EXPECT_LE(played, 12);
        // Before any migration the time in this forest is all the time counted.
        EXPECT_EQ(Figure(game, "Stat_TimeInForest"), Figure(game, "Stat_TimePlayed"));
        EXPECT_EQ(Figure(game, "Stat_Migrations"), "0");
        EXPECT_EQ(Figure(game, "Stat_ForestsVisited"), "1 of 8");
        EXPECT_EQ(Figure(game, "Stat_KnowledgeBought"), "0");
        taps = Count(Figure(game, "Stat_Taps"));
        EXPECT_GE(taps, 5) << "three taps on the water, two to open the window";
        // The balances the save held count as the highest, not as made.
        const std::string water = game.Text("StatisticsView/Card/Content/Well/Figures/Content/Resource_Water_Figures/label");
        // Only the start is compared: the million from the save shows as the highest, while the
        // amount made, which grows with play, is left open.
        EXPECT_TRUE(water.starts_with("highest 1.00million   made ")) << water;
        EXPECT_EQ(game.Text("Resource_Root/label"), " Root");
        CloseStatistics(game);
        EXPECT_EQ(game.Quit(), 0);
    }
    ASSERT_TRUE(fs::exists(dir->path() / "data" / "userData" / "statistics.txt"));
    {
        GameSession game(dir, {});
        game.Frames(5);
        OpenStatistics(game);
        EXPECT_GE(Seconds(Figure(game, "Stat_TimePlayed")), played) << "kept across the restart";
        // Opening the window again takes two taps, so a count of 5 before has to be at least 7
        // now. It is a lower bound because the first session went on tapping after its figure was
        // read, to close the windows.
        EXPECT_GE(Count(Figure(game, "Stat_Taps")), taps + 2);
        CloseStatistics(game);
        Migrate(game);
        OpenStatistics(game);
        EXPECT_EQ(Figure(game, "Stat_Migrations"), "1");
        EXPECT_EQ(Figure(game, "Stat_ForestsVisited"), "2 of 8");
        // The migration starts this figure again, while the total time below goes on from the
        // earlier session.
        EXPECT_LT(Seconds(Figure(game, "Stat_TimeInForest")), 5) << "a new forest";
        EXPECT_GE(Seconds(Figure(game, "Stat_TimePlayed")), played);
        CloseStatistics(game);
        EXPECT_EQ(game.Quit(), 0);
    }
    // A third start shows that the migration's figures come back from disk and did not live only
    // in the session that made it.
    GameSession game(dir, {});
    game.Frames(5);
    OpenStatistics(game);
    EXPECT_EQ(Figure(game, "Stat_Migrations"), "1");
    EXPECT_EQ(Figure(game, "Stat_ForestsVisited"), "2 of 8");
    EXPECT_EQ(game.Quit(), 0);
}

// The statistics are no part of the save: the same play writes the same save
// bytes with them or without them, and a damaged statistics file costs only the
// statistics (moved aside, the counting starts again).
TEST(StatisticsRun, TheSaveIsTheSameByteForByteAndADamagedStatisticsFileIsMovedAside) {
    // Plays a fixed set of moves in the given directory and returns the bytes of the save. The
    // file is read after Quit, and in binary, so that nothing is translated before the comparison.
    const auto play = [](const std::shared_ptr<TempDir>& dir) {
        GameSession game(dir, {});
        game.Frames(5);
        for (int i = 0; i < 4; ++i) Moves::Press(game, "WaterGenerator/actionButton");
        game.Ok("wait 2");
        EXPECT_EQ(game.Quit(), 0);
        std::ifstream in(dir->path() / "data" / "userData" / "forestdefault.dat", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    auto plain = std::make_shared<TempDir>();
    auto damaged = std::make_shared<TempDir>();
    // The game has not run here yet, so the directory is made first; opening the file below would
    // fail without it.
    fs::create_directories(damaged->path() / "data" / "userData");
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // the game starts.
    std::ofstream(damaged->path() / "data" / "userData" / "statistics.txt") << "\x01\x02 not statistics";
    const std::string a = play(plain), b = play(damaged);
    // Two saves that could not be read would both be empty and compare as equal.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_TRUE(fs::exists(damaged->path() / "data" / "userData" / "statistics.txt.damaged"));
    // Besides the damaged copy, a new file has to stand under the usual name, opening with the
    // proper header line.
    std::ifstream kept(damaged->path() / "data" / "userData" / "statistics.txt");
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(kept), {}).starts_with("Verdalune statistics 1\n"));
}

} // namespace
