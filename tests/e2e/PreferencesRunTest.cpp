// The player's preferences of the settings window, chosen by taps and read back
// on every screen they change: the notation of amounts, the text size, the
// volumes, the question before a large spend.
#include "../support/LargeAmounts.h"
#include "GameSession.h"
#include "Moves.h"
#include "SavedGame.h"
#include "model/Extensions.h"
#include "utils/MoneyFormat.h"
#include "utils/NumberNotation.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Verdalune;
using Model::ForestResources;
using Utils::NumberNotation;
using Testing::GameSession;
namespace Moves = Testing::Moves;
using nlohmann::json;

using Testing::Balance;

std::string Name(NumberNotation n) { return Utils::Extensions::Description(n); }

void ChooseNotation(GameSession& game, NumberNotation notation) {
    Moves::OpenSettings(game);
    for (int i = 0; i < Utils::NumberNotationCount && game.Text("notationButton") != Name(notation); ++i)
        Moves::PressInSettings(game, "notationButton");
    ASSERT_EQ(game.Text("notationButton"), Name(notation));
    EXPECT_EQ(game.Text("notationSample"), "12,345,678 reads " + Utils::MoneyFormat::Text(12345678, notation));
    game.Tap("SettingsView/Card/exitButton");
    game.Frames(30);
}

// Every large amount of the text is written in the notation, and there is one.
void ExpectWrittenIn(const std::string& text, NumberNotation notation, const std::string& where) {
    EXPECT_FALSE(Testing::LargeAmounts(text).empty()) << where << ": no large amount in '" << text << "'";
    const std::optional<std::string> wrong = Testing::NotWrittenIn(text, notation);
    EXPECT_FALSE(wrong.has_value()) << where << ": " << wrong.value_or("") << " in '" << text << "'";
}

void Show(GameSession& game, const std::string& panel) {
    game.Tap("LocationButton_" + panel);
    game.Frames(10);
}

// A late game with very large balances and productions, every panel there.
std::shared_ptr<TempDir> LateDirectory() {
    auto dir = std::make_shared<TempDir>();
    Model::GameData late = Testing::LateGame(2.5e9, 4.5e15);
    Testing::WriteSave(dir->path() / "data", late);
    return dir;
}

TEST(PreferencesRun, EveryScreenWritesItsAmountsInTheNotationChosenAtOnceAndTheNextStartKeepsIt) {
    auto dir = LateDirectory();
    GameSession game(dir, {});
    game.Frames(10);
    Moves::SetBuyCount(game, "1/2 Max"); // the prices of many units: large amounts
    const NumberNotation all[] = {NumberNotation::Words, NumberNotation::Scientific, NumberNotation::Engineering,
                                  NumberNotation::SpelledOut, NumberNotation::Words};
    for (NumberNotation notation : all) {
        SCOPED_TRACE(Name(notation));
        ChooseNotation(game, notation);
        Show(game, "Forest");
        // A balance, read with the state at the same moment (no frame between them).
        const std::string water = game.Text("ResourceSlot_Water/resourceText");
        EXPECT_EQ(water, " " + Utils::MoneyFormat::Text(Balance(game.State(), "Water"), notation));
        ExpectWrittenIn(game.Text("RootGenerator/costPanel/CostPanelSlot_Water/costText"), notation, "a price");

        Show(game, "Summary");
        ExpectWrittenIn(game.Text("GeneratorIncomesPanel_Water/_Income"), notation, "the summary");
        Show(game, "ForestHealth");
        const std::string tasks = game.Text("ForestHealthController/HealthCard/TasksPlate/tasksList");
        EXPECT_NE(tasks.find(Utils::MoneyFormat::Text(Balance(game.State(), "Sapling"), notation) + " / 500 "),
                  std::string::npos)
            << tasks;
        Show(game, "Forest");
    }
    // A welcome back after a while away, and the next start: still the last choice.
    ChooseNotation(game, NumberNotation::Engineering);
    EXPECT_EQ(game.Quit(), 0);
    GameSession again(dir, {.clock = Testing::SessionClockStart + 600 * Testing::TicksPerSecond, .extraArguments = {}});
    again.Frames(5);
    EXPECT_EQ(again.Ok("settings")["settings"]["NumberNotation"], 2);
    ASSERT_EQ(again.State()["popups"], json::array({"IdleIncomeDialog"}));
    ExpectWrittenIn(again.Text("IdleIncomeDialog/Card/Content/Well/Incomes/Content/idleIncomes"),
                    NumberNotation::Engineering, "the welcome back");
    again.Tap("IdleIncomeDialog/Card/acceptButton");
    again.Ok("wait 5");
    ExpectWrittenIn(again.Text("ResourceSlot_Water/resourceText"), NumberNotation::Engineering, "a balance");
    // The slots' gain texts of what the forest makes.
    int gains = 0;
    const json hints = again.Ok("find GainHint")["paths"];
    for (const json& path : hints) {
        const std::string text = again.Text(path.get<std::string>());
        if (text.empty()) continue;
        ++gains;
        ExpectWrittenIn(text, NumberNotation::Engineering, "a gain text");
    }
    EXPECT_GT(gains, 0);
    EXPECT_EQ(again.Quit(), 0);
}

// The text size, chosen in the settings window: the screen is built again at once with
// the panels' lines the taller, the same words (and the window still open), and the
// next start keeps it; back at 100 % they are as they were. (Every screen at every
// size is the layout check's.)
TEST(PreferencesRun, TheTextSizeGrowsThePanelsWordsAtOnceAndTheNextStartKeepsIt) {
    // A label of each panel, on its panel: how tall it is and what it says.
    const std::vector<std::pair<std::string, std::string>> labels = {
        {"Forest", "WaterGenerator/title"},
        {"Forest", "ResourceSlot_Water/resourceText"},
        {"Summary", "SummaryController/Title"},
        {"ForestHealth", "ForestHealthController/HealthCard/Title"},
    };
    struct Seen {
        double height;
        std::string text;
    };
    const auto read = [&](GameSession& game) {
        std::map<std::string, Seen> seen;
        for (const auto& [panel, path] : labels) {
            Show(game, panel);
            const json node = game.Ui(path);
            if (node.is_null()) {
                ADD_FAILURE() << path << " is not on the " << panel << " panel";
                continue;
            }
            // A balance changes as the forest grows: its height is what is read.
            seen[path] = {node["rect"][3].get<double>(), path.ends_with("resourceText") ? "" : game.Text(path)};
        }
        Show(game, "Forest");
        return seen;
    };
    const auto choose = [](GameSession& game, const std::string& size) {
        Moves::OpenSettings(game);
        for (int i = 0; i < 3 && game.Text("textSizeButton") != size; ++i) {
            Moves::PressInSettings(game, "textSizeButton");
            game.Frames(5);
        }
        ASSERT_EQ(game.Text("textSizeButton"), size);
        EXPECT_TRUE(game.Shows("SettingsView")) << "the window stays open as the screen is built again";
        game.Tap("SettingsView/Card/exitButton");
        game.Frames(30);
    };

    auto dir = LateDirectory();
    GameSession game(dir, {});
    game.Frames(10);
    const std::map<std::string, Seen> at100 = read(game);
    choose(game, "125 %");
    EXPECT_EQ(game.Ok("settings")["settings"]["TextSize"], 125);
    const std::map<std::string, Seen> at125 = read(game);
    for (const auto& [path, before] : at100) {
        ASSERT_TRUE(at125.contains(path)) << path;
        EXPECT_GE(at125.at(path).height, before.height * 1.2) << path << " is not the larger";
        EXPECT_EQ(at125.at(path).text, before.text) << path;
    }
    EXPECT_EQ(game.Quit(), 0);

    GameSession again(dir, {});
    again.Frames(10);
    const std::map<std::string, Seen> kept = read(again);
    for (const auto& [path, was] : at125)
        EXPECT_NEAR(kept.at(path).height, was.height, 1) << path << " at the next start";
    choose(again, "150 %");
    const std::map<std::string, Seen> at150 = read(again);
    for (const auto& [path, was] : at125) EXPECT_GT(at150.at(path).height, was.height + 1) << path;
    choose(again, "100 %");
    const std::map<std::string, Seen> back = read(again);
    for (const auto& [path, was] : at100) EXPECT_NEAR(back.at(path).height, was.height, 1) << path << " back at 100 %";
    EXPECT_EQ(again.Quit(), 0);
}

// The volumes of the sounds and of the music, stepped by taps, kept for the next
// start, and apart from the switch of all sound.
TEST(PreferencesRun, TheVolumesStepByTapsAndAreKeptApartFromTheSoundSwitch) {
    GameSession game;
    game.Frames(5);
    Moves::OpenSettings(game);
    EXPECT_EQ(game.Text("effectsVolume/value"), "100 %");
    EXPECT_EQ(game.Ui("effectsVolume/up")["interactable"], false) << "at the top already";
    for (int i = 0; i < 3; ++i) Moves::PressInSettings(game, "effectsVolume/down");
    EXPECT_EQ(game.Text("effectsVolume/value"), "70 %");
    for (int i = 0; i < 10; ++i) Moves::PressInSettings(game, "musicVolume/down");
    EXPECT_EQ(game.Text("musicVolume/value"), "0 %");
    EXPECT_EQ(game.Ui("musicVolume/down")["interactable"], false);
    Moves::PressInSettings(game, "musicVolume/up");
    EXPECT_EQ(game.Text("musicVolume/value"), "10 %");
    Moves::PressInSettings(game, "musicToggle");
    const json settings = game.Ok("settings")["settings"];
    EXPECT_EQ(settings["EffectsVolume"], 70);
    EXPECT_EQ(settings["MusicVolume"], 10);
    EXPECT_EQ(settings["AudioEnabled"], 0);
    EXPECT_EQ(game.Quit(), 0);

    GameSession again(game.Dir(), {});
    again.Frames(5);
    Moves::OpenSettings(again);
    EXPECT_EQ(again.Text("effectsVolume/value"), "70 %");
    EXPECT_EQ(again.Text("musicVolume/value"), "10 %");
    EXPECT_FALSE(again.Shows("musicToggle/Track/On")) << "the switch is its own";
    Moves::PressInSettings(again, "musicToggle");
    EXPECT_TRUE(again.Shows("musicToggle/Track/On"));
    EXPECT_EQ(again.Text("effectsVolume/value"), "70 %");
    EXPECT_EQ(again.Quit(), 0);
}

// Asked before a large spend only when the player wants it: a Max or 1/2 Max
// purchase and setting off on a migration wait for the answer; Cancel spends nothing.
TEST(PreferencesRun, ALargeSpendAsksFirstOnlyWhenThePlayerWantsItAndCancelSpendsNothing) {
    auto dir = std::make_shared<TempDir>();
    Model::GameData late = Testing::LateGame(3, 1e9);
    for (Model::TravelRequirement& r : late.CurrentForest->TravelRequirement) r.Bought = true;
    late.Resources.Set(ForestResources::ResetKnowledge, 1);
    Testing::WriteSave(dir->path() / "data", late);
    GameSession game(dir, {});
    game.Frames(5);
    Moves::SetBuyCount(game, "1/2 Max");
    const auto roots = [&] { return Balance(game.State(), "Root"); };
    const double start = roots();
    Moves::Press(game, "RootGenerator/actionButton");
    EXPECT_GT(roots(), start + 1) << "off by default: 1/2 Max buys at once";
    EXPECT_TRUE(game.State()["popups"].empty());

    Moves::OpenSettings(game);
    Moves::PressInSettings(game, "confirmToggle");
    EXPECT_EQ(game.Ok("settings")["settings"]["ConfirmLargeSpends"], 1);
    game.Tap("SettingsView/Card/exitButton");
    game.Frames(30);
    Moves::SetBuyCount(game, "x1");
    const double single = roots();
    Moves::Press(game, "RootGenerator/actionButton");
    EXPECT_EQ(roots(), single + 1) << "a single unit asks nothing";
    EXPECT_TRUE(game.State()["popups"].empty());
    for (const char* count : {"1/2 Max", "Max"}) {
        SCOPED_TRACE(count);
        Moves::SetBuyCount(game, count);
        const double before = roots();
        Moves::Press(game, "RootGenerator/actionButton");
        game.Frames(30);
        ASSERT_EQ(game.State()["popups"], json::array({"ConfirmDialog"}));
        EXPECT_EQ(roots(), before);
        const std::string question = game.Text("ConfirmDialog/Card/Content/question");
        EXPECT_TRUE(question.starts_with("Buy x")) << question;
        EXPECT_NE(question.find("Root"), std::string::npos) << question;
        EXPECT_EQ(game.Text("ConfirmDialog/Card/Content/confirmButton"), "Buy");
        game.Tap("ConfirmDialog/Card/Content/cancelButton");
        game.Frames(5);
        EXPECT_TRUE(game.State()["popups"].empty());
        EXPECT_EQ(roots(), before);
        Moves::Press(game, "RootGenerator/actionButton");
        game.Frames(30);
        game.Tap("ConfirmDialog/Card/Content/confirmButton");
        game.Frames(5);
        EXPECT_GT(roots(), before);
    }

    game.Tap("LocationButton_Travel");
    game.Frames(10);
    game.Tap("TravelCard/_TravelButton");
    game.Frames(30);
    ASSERT_EQ(game.State()["popups"], json::array({"ConfirmDialog"}));
    EXPECT_EQ(game.Text("ConfirmDialog/Card/Content/confirmButton"), "Travel on");
    game.Ok("key Escape"); // closing it any other way spends nothing either
    EXPECT_FALSE(game.Shows("ResetView"));
    EXPECT_EQ(game.State()["resetInProgress"], false);
    game.Tap("TravelCard/_TravelButton");
    game.Frames(30);
    game.Tap("ConfirmDialog/Card/Content/confirmButton");
    game.Frames(5);
    EXPECT_TRUE(game.Shows("ResetView"));
    EXPECT_EQ(game.State()["resetInProgress"], true);
    EXPECT_EQ(game.Quit(), 0);
}

// A knowledge item's price of a million: the card writes it as the notation says.
TEST(PreferencesRun, AKnowledgePriceFollowsTheNotation) {
    auto dir = std::make_shared<TempDir>();
    Model::GameData mangroves = Testing::LateGame(10, 100, Model::ForestType::Mangroves);
    mangroves.Resources.Set(ForestResources::Wisps, 1);
    mangroves.Resources.Set(ForestResources::Grass, 1);
    Testing::WriteSave(dir->path() / "data", mangroves);
    GameSession game(dir, {});
    game.Ok("wait 2"); // the list looks for what can be learnt every 1.5 s
    for (NumberNotation notation : {NumberNotation::Scientific, NumberNotation::Engineering,
                                    NumberNotation::SpelledOut, NumberNotation::Words}) {
        ChooseNotation(game, notation);
        Show(game, "Wisps");
        EXPECT_EQ(game.Text("WispKnowledgePanel_31/costPanel/CostPanelSlot_Soil/costText"),
                  " " + Utils::MoneyFormat::Text(1e6, notation));
        Show(game, "Forest");
    }
    EXPECT_EQ(game.Quit(), 0);
}

// The amount a travel requirement asks is a plain number in the game's own
// notation, so the rules' form stays; in the others it is written as every other
// amount, and so is the balance held against it.
TEST(PreferencesRun, ATravelRequirementIsThePlainNumberInTheGamesNotationAndFollowsTheOthers) {
    auto dir = std::make_shared<TempDir>();
    Model::GameData burning = Testing::LateGame(10, 100, Model::ForestType::Burning);
    burning.Resources.Set(ForestResources::ResetKnowledge, 1);
    Testing::WriteSave(dir->path() / "data", burning);
    GameSession game(dir, {});
    game.Frames(10);
    for (NumberNotation notation : {NumberNotation::Words, NumberNotation::Scientific, NumberNotation::Engineering,
                                    NumberNotation::SpelledOut}) {
        ChooseNotation(game, notation);
        Show(game, "Travel");
        // What is held against what is asked.
        const json state = game.State();
        EXPECT_EQ(game.Text("TravelNeedButton_Energy/_ResourceAmount"),
                  Utils::MoneyFormat::Text(Balance(state, "Energy"), notation) + " / " +
                      (notation == NumberNotation::Words ? "10000000" : Utils::MoneyFormat::Text(1e7, notation)));
        // Below a million every notation writes the same.
        EXPECT_EQ(game.Text("TravelNeedButton_Oak/_ResourceAmount"), "10 / 30");
        Show(game, "Forest");
    }
    EXPECT_EQ(game.Quit(), 0);
}

} // namespace
