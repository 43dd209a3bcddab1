// The core game played through the protocol as a player plays it: taps on what
// is on screen, time passing, leaving and coming back, closing and starting again.
#include "GameSession.h"
#include "Moves.h"
#include "SavedGame.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Verdalune::Testing::GameSession;
using nlohmann::json;
using namespace Verdalune::Testing::Moves;

using Verdalune::Testing::Balance;

// Walks the same kind of name and value pairs, but here a missing name fails the test. The empty
// object lets the caller go on to its own comparison; reading a number from it, as Owned does,
// throws instead.
json Generator(const json& state, const std::string& resource) {
    for (const auto& entry : state["generators"])
        if (entry[0] == resource) return entry[1];
    ADD_FAILURE() << "no generator " << resource;
    return json::object();
}

// Asks for a fresh state on each call, so a count kept from before a press stays comparable with
// one taken after it.
double Owned(GameSession& game, const std::string& resource) {
    return Generator(game.State(), resource)["owned"].get<double>();
}

// A number as the screen writes it ("x1", " 25,000"): its digits.
double Number(const std::string& text) {
    // Letters, spaces and the thousands commas drop out, so " 25,000" gives 25000 and "x10" gives
    // 10. Text with no digit gives -1, which cannot pass for a count or a price. A text like "1/2
    // Max" would give 12, so callers must not read that as an amount.
    std::string digits;
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == '.') digits += c;
    return digits.empty() ? -1 : std::stod(digits);
}

TEST(CoreGame, AFirstStartHintsAtWaterWhoseTapsUnlockRootsWithTheirMarkerAndTheirFilter) {
    GameSession game;
    // Only the Forest tab, and the hint bubble by the Water row.
    EXPECT_EQ(game.Find("listContent/*"),
              std::vector<std::string>{"Canvas/Root/MainPanelController/LocationsToggler/listContent/LocationButton_Forest"});
    json state = game.State();
    EXPECT_EQ(state["hints"], json::array({"GetWater"}));
    EXPECT_TRUE(game.Shows("WaterGenerator/HintPopUp"));
    EXPECT_EQ(game.Text("bubble/Card/description"), "Water is base of life, tap here to collect first drops");
    EXPECT_FALSE(game.Shows("RootGenerator"));
    EXPECT_FALSE(game.Shows("_NewGeneratorHighlight"));
    EXPECT_EQ(game.Find("FilterPanelView/_ListContent/*"),
              std::vector<std::string>{"Canvas/Root/MainPanelController/FilterPanelView/_ListContent/Action"});

    // Each tap is one run of the clicker: one drop, shown with a gain.
    const double start = Balance(state, "Water");
    for (int tap = 1; tap <= 4; ++tap) {
        Press(game, "WaterGenerator/actionButton");
        EXPECT_EQ(Balance(game.State(), "Water"), start + tap);
    }
    EXPECT_EQ(Number(game.Text("ResourceSlot_Water/resourceText")), start + 4);
    // The first start's balance floated nothing; the slot's one gain text added the drops up.
    EXPECT_EQ(game.Find("ResourceSlot_Water/GainRoom/GainHint").size(), 1u);
    EXPECT_EQ(game.Text("ResourceSlot_Water/GainRoom/GainHint"), "+4");
    game.Ok("wait 4.1");
    EXPECT_EQ(game.State()["hints"], json::array()) << "the bubble lives four seconds";

    // Ten drops unlock the Root: its row arrives new, with the list's marker and a filter of its own.
    TapWater(game, 10 - static_cast<int>(start) - 4 - 1);
    EXPECT_FALSE(game.Shows("RootGenerator"));
    Press(game, "WaterGenerator/actionButton");
    EXPECT_TRUE(game.Shows("RootGenerator"));
    EXPECT_EQ(Generator(game.State(), "Root")["state"], "New");
    EXPECT_TRUE(game.Shows("GeneratorsListView/_NewGeneratorHighlight"));
    EXPECT_EQ(game.Find("FilterPanelView/_ListContent/*").size(), 2u);
    EXPECT_EQ(game.Text("FilterPanelView/_ListContent/Generator/_TextLabel"), "Generator");

    // Pressing it buys one and ends its newness.
    Press(game, "RootGenerator/actionButton");
    state = game.State();
    EXPECT_EQ(Generator(state, "Root")["owned"], 1);
    EXPECT_EQ(Generator(state, "Root")["state"], "Default");
    EXPECT_EQ(Balance(state, "Water"), 10 - 4);
    EXPECT_FALSE(game.Shows("_NewGeneratorHighlight"));

    // A filter shows its category only, tapped again everything.
    game.Tap("FilterPanelView/_ListContent/Generator");
    EXPECT_FALSE(game.Shows("WaterGenerator"));
    EXPECT_TRUE(game.Shows("RootGenerator"));
    game.Tap("FilterPanelView/_ListContent/Action");
    EXPECT_TRUE(game.Shows("WaterGenerator"));
    EXPECT_FALSE(game.Shows("RootGenerator"));
    game.Tap("FilterPanelView/_ListContent/Action");
    EXPECT_TRUE(game.Shows("WaterGenerator"));
    EXPECT_TRUE(game.Shows("RootGenerator"));
    EXPECT_EQ(game.Quit(), 0);
}

TEST(CoreGame, AnHourAwayIsWelcomedWithWhatTheForestBroughtAndContinueClosesIt) {
    GameSession game;
    PlayToTheFirstRoot(game);
    ASSERT_EQ(Owned(game, "Root"), 1);
    game.Ok("wait 0.5"); // the root's first run under way
    const double before = Balance(game.State(), "Water");
    game.Ok("away 3600");
    game.Ok("wait 1");
    json state = game.State();
    EXPECT_EQ(state["popups"], json::array({"IdleIncomeDialog"}));
    const double brought = Balance(state, "Water") - before;
    EXPECT_NEAR(brought, 3600, 2) << "one root, one drop a second";
    EXPECT_EQ(game.Text("IdleIncomeDialog/Card/Content/idleDescription"),
              "You were away for\n1 hour\n\nYour forest kept growing and brought you:");
    const std::string incomes = game.Text("IdleIncomeDialog/Card/Content/Well/Incomes/Content/idleIncomes");
    EXPECT_NE(incomes.find("Water  +3,60"), std::string::npos) << incomes;
    EXPECT_EQ(game.Find("idleIncomes").size(), 1u);

    // Nothing behind it takes a tap while it shows.
    const json behind = game.Send("tap WaterGenerator/actionButton");
    EXPECT_EQ(behind["ok"], false);
    EXPECT_NE(behind.value("error", "").find("covered by 'Canvas/Root/PopUpController/IdleIncomeDialog"),
              std::string::npos)
        << behind.dump();

    game.Tap("IdleIncomeDialog/Card/acceptButton");
    EXPECT_EQ(game.State()["popups"], json::array());
    EXPECT_FALSE(game.Shows("IdleIncomeDialog"));
    // A few seconds away are not worth a word.
    game.Ok("away 5");
    game.Ok("wait 1");
    EXPECT_EQ(game.State()["popups"], json::array());
    EXPECT_EQ(game.Quit(), 0);
}

// Roughly 20,000 drops from a single root give the modes something to spend. Each round reads the
// row, presses once, compares the states before and after, then moves to the next mode.
TEST(CoreGame, EveryBuyCountModeBuysWhatTheRowSaysAndNothingItCannotPay) {
    GameSession game;
    PlayToTheFirstRoot(game);
    ComeBackAfter(game, 20000);

    const std::vector<std::string> modes = {"x1", "x10", "x100", "1/2 Max", "Max"};
    for (const std::string& mode : modes) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(game.Text("BuyCountButton/_Count"), mode);
        EXPECT_EQ(game.State()["buyCount"], mode);
        // Count and price are read before the press, because buying changes the row. They are the
        // row's own promise, and the purchase is measured against them.
        const double count = Number(game.Text("RootGenerator/countLable"));
        const double price = Number(game.Text("RootGenerator/costPanel/CostPanelSlot_Water"));
        const json before = game.State();
        // Only the x modes name a fixed count. The two Max modes depend on the balance, so for
        // them the row's figure is taken as it stands.
        if (mode[0] == 'x') {
            EXPECT_EQ(count, Number(mode));
        }
        Press(game, "RootGenerator/actionButton");
        const json after = game.State();
        // Both outcomes are valid: a price above the balance must leave the owned count where it
        // was, with no partial purchase.
        const bool affordable = price <= Balance(before, "Water");
        EXPECT_EQ(Generator(after, "Root")["owned"].get<double>() - Generator(before, "Root")["owned"].get<double>(),
                  affordable ? count : 0);
        if (affordable) {
            // Within one drop, since the row shows a formatted price while the balance is exact.
            EXPECT_NEAR(Balance(before, "Water") - Balance(after, "Water"), price, 1);
        }
        game.Tap("BuyCountButton");
    }
    // Five modes and five taps bring the button back to where it began.
    EXPECT_EQ(game.Text("BuyCountButton/_Count"), "x1") << "the cycle starts over";
    EXPECT_EQ(game.Text("RootGenerator/countLable"), "x1");

    // Max after spending it all: the row offers one it cannot pay, and a press buys nothing.
    for (int i = 0; i < 4; ++i) game.Tap("BuyCountButton");
    ASSERT_EQ(game.Text("BuyCountButton/_Count"), "Max");
    const double left = Balance(game.State(), "Water");
    const double next = Number(game.Text("RootGenerator/costPanel/CostPanelSlot_Water"));
    // A precondition for the rest: with enough water left for one more root, the press below would
    // rightly buy it.
    ASSERT_LT(left, next) << "the Max purchase left less than one root's price";
    EXPECT_EQ(game.Text("RootGenerator/countLable"), "x1");
    EXPECT_EQ(Generator(game.State(), "Root")["state"], "Default");
    const double owned = Owned(game, "Root");
    Press(game, "RootGenerator/actionButton");
    EXPECT_EQ(Owned(game, "Root"), owned);
    EXPECT_EQ(game.Quit(), 0);
}

TEST(CoreGame, TheSoundSwitchTheGameAndTheShownHintStayAcrossSessions) {
    auto dir = std::make_shared<TempDir>();
    json before;
    long long quitAt = 0;
    {
        GameSession game(dir, {});
        PlayToTheFirstRoot(game);
        EXPECT_EQ(game.Ok("settings")["settings"].value("AudioEnabled", 1), 1) << "sound is on at first";
        game.Tap("SettingsButton/settingsButton");
        EXPECT_EQ(game.State()["popups"], json::array({"SettingsView"}));
        EXPECT_TRUE(game.Shows("musicToggle/Track/On"));
        game.Tap("SettingsView/Card/Content/Groups/Content/musicToggle");
        EXPECT_FALSE(game.Shows("musicToggle/Track/On"));
        EXPECT_EQ(game.Ok("settings")["settings"]["AudioEnabled"], 0);
        game.Tap("SettingsView/Card/exitButton");
        EXPECT_EQ(game.State()["popups"], json::array());
        game.Ok("wait 1.5"); // the root's first drop
        before = game.State();
        quitAt = game.Ok("clock 0")["clock"];
        EXPECT_EQ(game.Quit(), 0);
    }
    GameSession again(dir, GameSession::Options{quitAt, {}});
    const json after = again.State();
    EXPECT_EQ(after["resources"], before["resources"]);
    ASSERT_EQ(after["generators"].size(), before["generators"].size());
    for (std::size_t i = 0; i < before["generators"].size(); ++i) {
        const json& was = before["generators"][i][1];
        const json& is = after["generators"][i][1];
        SCOPED_TRACE(before["generators"][i][0].get<std::string>());
        for (const char* field : {"unlocked", "owned", "state", "timerInSeconds"}) EXPECT_EQ(is[field], was[field]);
        // The new session's first frame ran on.
        EXPECT_NEAR(is["timerCurrent"].get<double>(), was["timerCurrent"].get<double>(), 1.0 / 60 + 1e-6);
    }
    EXPECT_TRUE(again.Shows("RootGenerator"));
    EXPECT_EQ(again.Find("FilterPanelView/_ListContent/*").size(), 2u);
    // The water hint was shown once for this install.
    EXPECT_EQ(after["hints"], json::array());
    EXPECT_FALSE(again.Shows("HintPopUp"));
    // The sound stays off, and the switch says so.
    EXPECT_EQ(again.Ok("settings")["settings"]["AudioEnabled"], 0);
    again.Tap("SettingsButton/settingsButton");
    EXPECT_FALSE(again.Shows("musicToggle/Track/On"));
    again.Tap("SettingsView/Card/Content/Groups/Content/musicToggle");
    EXPECT_EQ(again.Ok("settings")["settings"]["AudioEnabled"], 1);
    EXPECT_EQ(again.Quit(), 0);
}

} // namespace
