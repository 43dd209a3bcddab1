// The desktop's keys, the held buy button and the mouse wheel, played through
// the protocol's `key`, `hold` and `wheel` as a player at a keyboard and a mouse
// plays them.
#include "GameSession.h"
#include "Moves.h"
#include "SavedGame.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace Verdalune;
using Model::ForestResources;
using Testing::GameSession;
namespace Moves = Testing::Moves;
using nlohmann::json;

using Testing::Balance;

// The four numbers of a node's `rect`. The tests below read [0] and [1] as its left and top and
// [2] as its width; a smaller [1] is higher on the screen.
std::array<double, 4> Rect(const json& node) {
    return {node["rect"][0].get<double>(), node["rect"][1].get<double>(), node["rect"][2].get<double>(),
            node["rect"][3].get<double>()};
}

// Whether the focus ring is around `path` (the ring reaches 10 units past its button).
bool FocusOn(GameSession& game, const std::string& path) {
    const json ring = game.Ui("KeyboardControls/FocusRing");
    const json target = game.Ui(path);
    // Without a ring or a target there is no `rect` to read, so this must come before Rect; a
    // missing node counts as not focused.
    if (ring.is_null() || target.is_null()) return false;
    const auto r = Rect(ring), t = Rect(target);
    // A button at x 100 and 200 wide has its ring at x 90 and 220 wide: 90 + 10 - 100 and 220 - 20
    // - 200 are both 0. Less than one unit of difference is let through, and the height is not
    // compared.
    return std::abs(r[0] + 10 - t[0]) < 1 && std::abs(r[1] + 10 - t[1]) < 1 && std::abs(r[2] - 20 - t[2]) < 1;
}

// A control of the settings window's scrolling groups.
std::string In(const std::string& name) { return std::string(Moves::SettingsList) + "/Content/" + name; }

// A directory with a late game already saved in it, to be handed to a GameSession that loads it.
// `owned` and `water` go to LateGame; the shared pointer lets the test and the session hold the
// same directory.
std::shared_ptr<TempDir> LateDirectory(double owned, double water) {
    auto dir = std::make_shared<TempDir>();
    Model::GameData late = Testing::LateGame(owned, water);
    late.Resources.Set(ForestResources::ResetKnowledge, 1);
    Testing::WriteSave(dir->path() / "data", late);
    return dir;
}

TEST(KeysRun, SpaceAndWTapTheWaterClickerBMovesTheBuyCountAndTheyWaitWhileAWindowIsOpen) {
    GameSession game;
    game.Frames(5);
    // Asks for the state anew at each call, so each check sees the balance of that moment.
    const auto water = [&] { return Balance(game.State(), "Water"); };
    const double start = water();
    game.Ok("key Space");
    game.Ok("wait 0.1");
    EXPECT_EQ(water(), start + 1);
    game.Ok("key W");
    game.Ok("wait 0.1");
    EXPECT_EQ(water(), start + 2);
    EXPECT_EQ(game.State()["buyCount"], "x1");
    game.Ok("key B");
    EXPECT_EQ(game.State()["buyCount"], "x10");
    // With the press above this makes five, one for each count, which ends at x1 again.
    for (int i = 0; i < 4; ++i) game.Ok("key B");
    EXPECT_EQ(game.State()["buyCount"], "x1") << "round the five counts";

    Moves::OpenSettings(game);
    game.Ok("key Space");
    game.Ok("key B");
    game.Ok("wait 0.1");
    EXPECT_EQ(water(), start + 2) << "not through a window";
    EXPECT_EQ(game.State()["buyCount"], "x1");
    game.Ok("key Escape");
    game.Frames(2);
    EXPECT_TRUE(game.State()["popups"].empty()) << "Escape closes the top window";
    // Exactly one more than before the window opened: a Space kept back and played after closing
    // would make it start + 4.
    game.Ok("key Space");
    game.Ok("wait 0.1");
    EXPECT_EQ(water(), start + 3);

    // No key at all, a key or combination that is not taken, a modifier without a key, and a plus
    // without a modifier. Send is used because a refusal is the expected answer.
    for (const char* bad : {"key", "key Q", "key Ctrl+Tab", "key Shift+", "key +Tab", "key F12"})
        EXPECT_EQ(game.Send(bad)["ok"], false) << bad;
    EXPECT_EQ(game.Quit(), 0);
}

TEST(KeysRun, OneToFiveShowTheTabsThereAre) {
    GameSession fresh;
    fresh.Frames(5);
    fresh.Ok("key 2");
    EXPECT_EQ(fresh.State()["panel"], "Forest") << "a first game has one tab";
    EXPECT_EQ(fresh.Quit(), 0);

    GameSession game(LateDirectory(3, 1e6), {});
    game.Frames(5);
    // Key 1 comes last, so it has to bring Forest back from Travel; pressed first, it could pass
    // without changing anything.
    const std::pair<const char*, const char*> keys[] = {
        {"2", "Wisps"}, {"3", "Summary"}, {"4", "ForestHealth"}, {"5", "Travel"}, {"1", "Forest"}};
    for (const auto& [key, panel] : keys) {
        game.Ok(std::string("key ") + key);
        EXPECT_EQ(game.State()["panel"], panel) << key;
    }
    EXPECT_EQ(game.Quit(), 0);
}

TEST(KeysRun, TabMovesAVisibleFocusOverTheTopWindowOrThePanelAndEnterPressesIt) {
    GameSession game;
    game.Frames(5);
    EXPECT_FALSE(game.Shows("KeyboardControls/FocusRing")) << "no focus before a key moves it";
    game.Ok("key Tab");
    EXPECT_TRUE(FocusOn(game, "WaterGenerator/actionButton")) << "the panel's one button";
    // Read after Tab and before Enter, so the one unit gained belongs to Enter and not to moving
    // the focus.
    const double water = Balance(game.State(), "Water");
    game.Ok("key Enter");
    game.Ok("wait 0.1");
    EXPECT_EQ(Balance(game.State(), "Water"), water + 1);

    Moves::OpenSettings(game);
    game.Ok("key Tab");
    EXPECT_FALSE(FocusOn(game, "WaterGenerator/actionButton")) << "the window's buttons now";
    // Starts at 1 for the Tab already pressed, so the toggle must be reached within 20 presses.
    int steps = 1;
    for (; steps < 20 && !FocusOn(game, In("musicToggle")); ++steps) game.Ok("key Tab");
    // The steps below start from this toggle; with the focus elsewhere, Enter would press another
    // control.
    ASSERT_TRUE(FocusOn(game, In("musicToggle")));
    game.Ok("key Tab");
    game.Ok("key Shift+Tab");
    EXPECT_TRUE(FocusOn(game, In("musicToggle"))) << "Shift+Tab goes back";
    game.Ok("key Enter");
    EXPECT_EQ(game.Ok("settings")["settings"]["AudioEnabled"], 0);
    // Round the window: the focus comes back to where it began.
    bool round = false;
    // Tab is pressed before the check, so the starting position does not count as a full round.
    // The limit of 40 ends the loop if the focus never returns.
    for (int i = 0; i < 40 && !round; ++i) {
        game.Ok("key Tab");
        round = FocusOn(game, In("musicToggle"));
    }
    EXPECT_TRUE(round);
    // Far down the window, the list scrolls to the focus.
    for (int i = 0; i < 40 && !FocusOn(game, In("pasteButton")); ++i) game.Ok("key Tab");
    ASSERT_TRUE(FocusOn(game, In("pasteButton")));
    EXPECT_TRUE(game.Ui(In("pasteButton"))["visible"].get<bool>());
    EXPECT_EQ(game.Quit(), 0);
}

TEST(KeysRun, F11AndAltEnterFillTheScreenForTheNextStartTooAndF1ShowsTheDebugPanel) {
    GameSession game;
    game.Frames(5);
    EXPECT_EQ(game.State()["fullScreen"], false);
    game.Ok("key F11");
    EXPECT_EQ(game.State()["fullScreen"], true);
    EXPECT_EQ(game.Ok("settings")["settings"]["WindowFullScreen"], 1);
    game.Ok("key Alt+Enter");
    EXPECT_EQ(game.State()["fullScreen"], false);
    // Full screen is switched on once more so that it is on at Quit; the second session below, on
    // the same directory, must start with it.
    game.Ok("key F11");
    EXPECT_EQ(game.State()["debugPanel"], false);
    game.Ok("key F1");
#if VERDALUNE_DEVTOOLS
    EXPECT_EQ(game.State()["debugPanel"], true);
    game.Ok("key F1");
#endif
    EXPECT_EQ(game.State()["debugPanel"], false);
    EXPECT_EQ(game.Quit(), 0);
    GameSession again(game.Dir(), {});
    EXPECT_EQ(again.State()["fullScreen"], true);
    EXPECT_EQ(again.Quit(), 0);
}

TEST(KeysRun, HoldingABuyButtonBuysAgainAndAgainUntilItCannotPay) {
    GameSession game(LateDirectory(0, 1e12), {});
    game.Frames(5);
    const auto roots = [&] { return Balance(game.State(), "Root"); };
    const json held = game.Ok("hold RootGenerator/actionButton 2");
    EXPECT_EQ(held["interactable"], true);
    // The first frame and five more, the two seconds held, the release frame.
    EXPECT_NEAR(held["time"].get<double>(), 6.0 / 60 + 2 + 1.0 / 60, 1e-9);
    // 0.4, 0.65, 0.9, 1.15 s, then every twentieth of a second up to 2 s.
    EXPECT_GE(roots(), 19);
    // Four purchases up to 1.15 s, then 0.85 / 0.05 = 17 more, make 21; the bounds leave room for
    // how the times fall on frames.
    EXPECT_LE(roots(), 22);
    const double bought = roots();
    game.Tap("RootGenerator/actionButton");
    EXPECT_EQ(roots(), bought + 1) << "a tap buys one";
    // 0.2 s ends before the first repeat at 0.4 s, so just one unit is bought.
    game.Ok("hold RootGenerator/actionButton 0.2");
    EXPECT_EQ(roots(), bought + 2) << "a short hold is a tap";
    EXPECT_EQ(game.Send("hold RootGenerator/actionButton -1")["ok"], false);
    EXPECT_EQ(game.Send("hold RootGenerator/actionButton 601")["ok"], false);
    EXPECT_EQ(game.Send("hold Nowhere 1")["ok"], false);
    EXPECT_EQ(game.Quit(), 0);

    // With little water: the hold buys what it can pay and stops there.
    GameSession poor(LateDirectory(0, 60), {});
    poor.Frames(5);
    poor.Ok("hold RootGenerator/actionButton 3");
    const double few = Balance(poor.State(), "Root");
    EXPECT_GE(few, 1);
    // Water is what stops it: with enough to pay, 3 s would give about 4 + 1.85 / 0.05 = 41
    // purchases.
    EXPECT_LT(few, 15);
    EXPECT_LT(Balance(poor.State(), "Water"), 60);
    EXPECT_EQ(poor.Quit(), 0);
}

TEST(KeysRun, TheMouseWheelScrollsTheListUnderThePointer) {
    GameSession game(LateDirectory(3, 1e6), {});
    game.Frames(5);
    // The top of one row stands for the scroll position of the whole list.
    const auto top = [&] { return Rect(game.Ui("WaterGenerator"))[1]; };
    const double start = top();
    game.Ok("wheel GeneratorsListView/GeneratorList -3");
    EXPECT_NEAR(top(), start - 270, 1) << "three notches towards the player: the rows go up";
    // A notch moves the rows 90 units: three up make 270, and one back leaves 180.
    game.Ok("wheel GeneratorsListView/GeneratorList 1");
    EXPECT_NEAR(top(), start - 180, 1);
    // 50 notches would be 4500 units, far more than the 180 left, so the list has to stop at its
    // starting position.
    game.Ok("wheel GeneratorsListView/GeneratorList 50");
    EXPECT_NEAR(top(), start, 1) << "it stops at the top";

    Moves::OpenSettings(game);
    const auto groups = [&] { return Rect(game.Ui(In("musicToggle")))[1]; };
    const double inWindow = groups();
    game.Ok("wheel SettingsView/Card/Content/Groups -2");
    EXPECT_LT(groups(), inWindow) << "the window's own list scrolls";
    EXPECT_NEAR(top(), start, 1) << "not the list behind it";
    EXPECT_EQ(game.Send("wheel SettingsView/Card/Content/Groups 1001")["ok"], false);
    EXPECT_EQ(game.Quit(), 0);
}

} // namespace
