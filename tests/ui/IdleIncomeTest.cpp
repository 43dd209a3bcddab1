/*
 * Checks what the player is told on coming back after an absence: whether a window opens, how long
 * it says they were away and which gains it lists. The Forest fixture boots a game, gives it
 * generators and moves the device clock while the app is paused, so hours pass without waiting.
 * Expected gains are measured as the difference between balances before and after, then compared
 * with the window's text. The last tests cover the window opened without a usable offer and the
 * two ways of writing a duration.
 */
#include "../support/Screen.h"
#include "../support/StaticEvents.h"
#include "../support/TestGame.h"
#include "content/ForestDefinition.h"
#include "economy/GameHandler.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "model/Extensions.h"
#include "model/ResourceDict.h"
#include "model/ResourceTools.h"
#include "persistence/PersistData.h"
#include "reset/Reset.h"
#include "ui/IdleIncomeDialog.h"
#include "ui/IdleIncomeManager.h"
#include "ui/PopUpController.h"
#include "ui/SoundsManager.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using namespace Verdalune;
using Model::ForestResources;
using R = Model::ForestResources;
using Testing::TestGame;
using UI::IdleIncomeDialog;

namespace {

constexpr double Hour = 3600;

// A game whose player owns some generators, leaves and comes back.
struct Forest {
    // Members are initialised in this order, and the order matters: the game is booted while the
    // screen is being made, and the references below are fetched from the booted game.
    TestGame game;
    Testing::Screen screen;
    Core::PersistData& persist;
    Core::GameHandler& economy;
    UI::PopUpController& popUps;

    explicit Forest(const TestGame::Setup& setup = {})
        : game(setup), screen(Booted(game)), persist(game.Get<Core::PersistData>()),
          economy(game.Get<Core::GameHandler>()), popUps(game.Get<UI::PopUpController>()) {
        screen.Frames(2);
    }
    // Boots the game and hands it back, so that booting fits into the initialiser list ahead of
    // everything that needs a running game. It is static because the fixture is not fully built
    // yet at that point.
    static TestGame& Booted(TestGame& game) {
        game.Boot();
        return game;
    }
    // A generator is itself a resource: its balance is the number of units owned. Both the balance
    // and the unlock are needed for it to produce.
    void Own(ForestResources generator, double units) {
        persist.GameData.Resources.Set(generator, units);
        persist.GameData.FindGenerator(generator)->Unlocked = true;
    }
    double Balance(ForestResources resource) const { return persist.GameData.Resources.Get(resource); }
    // The app in the background for that long, then a few frames back in the game.
    void Away(double seconds) {
        // The clock moves only between pause and resume, so the game meets the whole span as one
        // absence. The frames afterwards give the window time to open.
        game.app.SendApplicationPause(true);
        game.app.DeviceClock().Advance(seconds);
        game.app.SendApplicationPause(false);
        screen.Frames(10);
    }
    std::vector<IdleIncomeDialog*> Dialogs() const {
        std::vector<IdleIncomeDialog*> found;
        // Other kinds of window may be open too, so they are sorted out by type. The pointers
        // belong to the controller, so fetch them again after a window closes.
        for (UI::BasePopUp* window : popUps.OpenWindows())
            if (auto* dialog = dynamic_cast<IdleIncomeDialog*>(window)) found.push_back(dialog);
        return found;
    }
};

// A line names the resource beside its icon, then what it gained.
std::string Line(ForestResources resource, double amount) {
    // Built with the game's own formatter, so the comparison covers the exact text of a line, icon
    // included.
    return Utils::ResourceTools::IconAmountFormatted(resource, amount, 100, 100, "#FFFFFF",
                                                     " " + Utils::Extensions::Description(resource) + "  +");
}

// The dialog's lines, one per resource.
std::set<std::string> Lines(const IdleIncomeDialog& dialog) {
    // A set, because the order of the lines does not matter to these tests. Two identical lines
    // would merge into one.
    std::set<std::string> lines;
    const std::string& text = dialog.idleIncomes->text();
    // Start moves past each line break in turn. For "a\nb\n" it goes 0, 2, 4 and ends at the
    // text's size; a last line without a break would leave it short, and the check after the loop
    // would fail.
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.insert(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "every line ends with a line break";
    return lines;
}

} // namespace

TEST(IdleIncome, AnAbsenceOfTenSecondsOrLessIsNotReported) {
    // The two cases sit on either side of the limit: exactly 10 seconds is still silent, 11 is
    // reported. Each runs in a fresh game, so no window carries over.
    const std::pair<double, std::size_t> cases[] = {{10, 0}, {11, 1}};
    for (const auto& [seconds, dialogs] : cases) {
        Forest f;
        f.Own(R::Root, 3);
        f.Away(seconds);
        EXPECT_EQ(f.Dialogs().size(), dialogs) << seconds << " s away";
    }
}

// The rules count two hours of it as the idle time; the window says how long the player was really away.
TEST(IdleIncome, ThreeHoursAwayReadAsThreeHoursAndListEverythingTheyBrought) {
    Forest f;
    f.Own(R::Root, 3);
    f.screen.Frames(30);
    const double before = f.Balance(R::Water);
    Engine::LogCapture log;
    f.Away(3 * Hour);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Load completed idle manager"));

    const double gained = f.Balance(R::Water) - before;
    const Model::Generator& root = *f.persist.GameData.FindGenerator(R::Root);
    // What one finished run of three Roots brings: the profit times 3 units times the modifier,
    // adjusted for the current forest.
    const double perJob =
        Utils::ResourceDict::Income(root.Profits[0], 3 * f.persist.GameData.GeneratorModifier(R::Root),
                                    &*f.persist.GameData.CurrentForest);
    // The gain divided by the income per run is the number of runs. It must match the full three
    // hours, not the two counted as idle time, give or take one run cut off at either end.
    EXPECT_NEAR(gained / perJob, 3 * Hour / root.TimerInSeconds, 1);

    ASSERT_EQ(f.Dialogs().size(), 1u);
    IdleIncomeDialog& dialog = *f.Dialogs()[0];
    EXPECT_EQ(dialog.gameObject().name(), "IdleIncomeDialog");
    EXPECT_EQ(dialog.idleDescription->text(),
              "You were away for\n<b>3 hours</b>\n\nYour forest kept growing and brought you:");
    EXPECT_EQ(Lines(dialog), std::set<std::string>{Line(R::Water, gained)});
    ASSERT_TRUE(f.persist.IdleIncomeModel);
    // The model keeps both figures: the idle time stops at 7200 seconds, while the time away stays
    // at the real 10800 that the window reads out.
    EXPECT_EQ(f.persist.IdleIncomeModel->IdleTime, 7200);
    EXPECT_EQ(f.persist.IdleIncomeModel->AwaySeconds, 3 * Hour);
    EXPECT_EQ(f.persist.IdleIncomeModel->Incomes.Get(R::Water), gained);

    // Accepting: the light click, and the window goes.
    Core::SoundsManager& sounds = f.game.Get<Core::SoundsManager>();
    const int clicks = sounds.smallClick->timesStarted();
    f.screen.Tap(dialog.acceptButton->gameObject());
    EXPECT_EQ(sounds.smallClick->timesStarted(), clicks + 1);
    EXPECT_TRUE(f.Dialogs().empty());
    // The window leaves the open list at once, but its object is looked for only after another
    // frame.
    f.screen.Frame();
    EXPECT_EQ(f.screen.Find("Canvas/Root/PopUpController/IdleIncomeDialog"), nullptr);
}

TEST(IdleIncome, ClickersAloneBringNothingToReport) {
    Forest f;
    // The Water clicker was mid-run when the app went away: the run finishes then, silently.
    f.persist.GameData.FindGenerator(R::Water)->TimerCurrent = 0.005f;
    const double before = f.Balance(R::Water);
    f.Away(Hour);
    // Water did come in, so the missing window is due to the clicker and not to an empty absence.
    EXPECT_GT(f.Balance(R::Water), before);
    EXPECT_TRUE(f.Dialogs().empty());
}

// Burning: Oak and FireSquirrel both make Acorn; FireSquirrel eats Seed and Soil as it goes.
TEST(IdleIncome, GainsOfOneResourceAreSummedOverGeneratorsAndConsumptionIsLeftOut) {
    Forest f;
    // The Burning forest must be in place before Own, which looks its generators up in the current
    // game data.
    Core::Reset::Confirm(f.economy, Core::ForestDefinition::GetForestModelFromType(Model::ForestType::Burning));
    f.Own(R::Oak, 2);
    f.Own(R::FireSquirrel, 3);
    // Enough Seed and Soil to keep FireSquirrel working while the player is away.
    f.persist.GameData.Resources.Set(R::Seed, 1000);
    f.persist.GameData.Resources.Set(R::Soil, 100000);
    f.screen.Frames(2);
    const double acorn = f.Balance(R::Acorn), sapling = f.Balance(R::Sapling), seed = f.Balance(R::Seed);
    f.Away(Hour);

    // Seed really was eaten, yet the exact set of lines below has no entry for it: losses are not
    // listed.
    EXPECT_LT(f.Balance(R::Seed), seed);
    ASSERT_EQ(f.Dialogs().size(), 1u);
    EXPECT_EQ(Lines(*f.Dialogs()[0]),
              (std::set<std::string>{Line(R::Acorn, f.Balance(R::Acorn) - acorn),
                                     Line(R::Sapling, f.Balance(R::Sapling) - sapling)}));
    // Both made Acorn: more than either alone could in an hour.
    EXPECT_GT(f.Balance(R::Acorn) - acorn, 2 * Hour / 25);
}

TEST(IdleIncome, AReturnDuringAMigrationIsNotReported) {
    Forest f;
    f.Own(R::Root, 3);
    // The migration is started but not confirmed, so it is still under way when the player
    // returns.
    Core::Reset::Start(f.persist, f.economy);
    const double before = f.Balance(R::Water);
    f.Away(Hour);
    EXPECT_GT(f.Balance(R::Water), before); // the forest still grew
    EXPECT_TRUE(f.Dialogs().empty());
}

TEST(IdleIncome, AStartHoursAfterTheLastGameReportsTheTimeAway) {
    {
        Forest f;
        f.Own(R::Root, 3);
        f.screen.Frames(2);
        // Quitting saves the game. The first fixture has to stay alive while the second runs,
        // because the second uses its data directory.
        f.game.app.Quit();
        Forest again(TestGame::Setup{.clockStart = Testing::TestClockStart().AddSeconds(3 * Hour),
                                     .dataDirectory = f.game.dir.path()});
        again.screen.Frames(10);
        // The first clock ran a few frames before the save, so the absence is a little under 10800
        // seconds. Only the two largest parts are written, and the odd seconds are dropped: 2
        // hours 59 minutes.
        ASSERT_EQ(again.Dialogs().size(), 1u);
        // Saved as the first game closed, a few frames after its clock started: just short of three hours.
        EXPECT_EQ(again.Dialogs()[0]->idleDescription->text(),
                  "You were away for\n<b>2 hours 59 minutes</b>\n\nYour forest kept growing and brought you:");
        again.game.app.Quit();
    }
    Testing::ExpectNoStaticListeners();
}

// Heard on every return for as long as it lives: disabled too, and never twice.
TEST(IdleIncome, TheManagerListensToReturnsOnceWhateverDisablesAndEnablesIt) {
    {
        Forest f;
        f.Own(R::Root, 3);
        IdleIncomeManager& manager = f.game.Get<IdleIncomeManager>();
        EXPECT_EQ(manager.gameObject().name(), "CompositionRoot");
        // The baseline for both checks below: neither disabling nor enabling the manager may
        // change the number of listeners.
        const std::size_t listeners = Core::PersistData::OnApplicationRestore.ListenerCount();

        manager.SetEnabled(false);
        EXPECT_EQ(Core::PersistData::OnApplicationRestore.ListenerCount(), listeners);
        f.Away(Hour);
        ASSERT_EQ(f.Dialogs().size(), 1u);
        // Closed here so that the single window counted after the second absence can only come
        // from that return.
        f.Dialogs()[0]->Close();

        manager.SetEnabled(true);
        EXPECT_EQ(Core::PersistData::OnApplicationRestore.ListenerCount(), listeners);
        f.Away(Hour);
        EXPECT_EQ(f.Dialogs().size(), 1u);
        f.game.app.Quit();
    }
    Testing::ExpectNoStaticListeners();
}

TEST(IdleIncome, TheDialogWithoutItsOfferClosesAndSaysWhy) {
    struct Case {
        // An empty argument and one of the wrong type take separate paths, each with its own
        // warning.
        std::any argument;
        const char* message;
    };
    const Case cases[] = {{{}, "Idle income - null arguments"},
                          {std::string("an hour"), "Invalid arguments type. Required IdleIncomeModel"}};
    Forest f;
    for (const Case& c : cases) {
        // A new capture for each case, so a message logged by the first cannot satisfy the second.
        Engine::LogCapture log;
        UI::BasePopUp* window = f.popUps.ShowWindow(UI::PopUpWindows::IdleIncome, c.argument);
        // Even without a usable offer the caller gets a window back, already closing. It is gone
        // from the open list a frame later.
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->IsClosing());
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, c.message));
        f.screen.Frame();
        EXPECT_TRUE(f.popUps.OpenWindows().empty());
    }
}

TEST(IdleIncome, TheTimeAwayReadsAsHoursMinutesAndSecondsOfADay) {
    // Whole days are dropped, so 25 hours read as 01:00:00. Rounding can carry over: 59.9996
    // becomes a full minute, while 11.4 stays at 11.
    const std::pair<double, const char*> cases[] = {
        {3909, "01:05:09"},    {7200, "02:00:00"},      {11.4, "00:00:11"},
        {59.9996, "00:01:00"}, {25 * Hour, "01:00:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(IdleIncomeDialog::FormatIdleTime(seconds), text) << seconds;
}

// What the window says: the whole time away in words, its two largest parts, however long.
TEST(IdleIncome, TheWholeTimeAwayReadsInItsTwoLargestParts) {
    // Here fractions are cut off, so 59.9996 stays 59 seconds. The second part is the unit right
    // below the largest and is left out when zero: 8 hours and 59 seconds read as "8 hours", as
    // there are no whole minutes. A count of one takes the singular, and a negative time reads as
    // 0 seconds.
    const std::pair<double, const char*> cases[] = {
        {11.4, "11 seconds"},          {1, "1 second"},           {59.9996, "59 seconds"},
        {61, "1 minute 1 second"},     {125, "2 minutes 5 seconds"}, {3909, "1 hour 5 minutes"},
        {7200, "2 hours"},             {8 * Hour + 59, "8 hours"}, {3 * 24 * Hour + 2 * Hour + 40, "3 days 2 hours"},
        {24 * Hour, "1 day"},          {-5, "0 seconds"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(IdleIncomeDialog::FormatAwayTime(seconds), text) << seconds;
}
