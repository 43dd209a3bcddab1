// The game's milestones reach the analytics log once per install, at their
// moment, and never while the service is not available.

#include "app/analytics/AnalyticsEventHandler.h"

#include "../../support/StaticEvents.h"
#include "../../support/TestGame.h"
#include "economy/GameHandler.h"
#include "economy/GeneratorHandler.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "persistence/PersistData.h"
#include "reset/Reset.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Verdalune;
using Analytics::AnalyticsEventHandler;
using Analytics::CheckMode;
using Core::GameHandler;
using Core::PersistData;
using Engine::LogCapture;
using Engine::LogLevel;
using Model::ForestResources;
using Model::Panels;
using Testing::TestGame;

namespace {

using Events = std::vector<std::string>;

// The event names double as the keys of the markers in the settings. The first test compares the
// size of this list with the number of events logged, so a new entry here also needs a step in
// Milestones that sends it.
const std::vector<std::string_view> AllEvents = {
    AnalyticsEventHandler::GAME_START_ANALYTICS_EVENT,
    AnalyticsEventHandler::WATER_BOUGHT_ANALYTICS_EVENT,
    AnalyticsEventHandler::FRUIT_BOUGHT_ANALYTICS_EVENT,
    AnalyticsEventHandler::STORY_SWITCHED_ANALYTICS_EVENT,
    AnalyticsEventHandler::OPEN_WISP_PANEL_ANALYTICS_EVENT,
    AnalyticsEventHandler::OPEN_SUMMARY_ANALYTICS_EVENT,
    AnalyticsEventHandler::OPEN_FOREST_HEALTH_ANALYTICS_EVENT,
    AnalyticsEventHandler::OPEN_RESET_ANALYTICS_EVENT,
    AnalyticsEventHandler::BUY_RESET_UPGRADE_ANALYTICS_EVENT,
    AnalyticsEventHandler::FINISH_RESET_ANALYTICS_EVENT,
};

// The tests count 60 fixed frames to a second: 7 frames are about 0.117 s, 600 frames ten seconds.
void RunFrames(TestGame& game, int frames) {
    for (int i = 0; i < frames; ++i) game.app.RunFixedFrame();
}

// Boots and lets the check answer, so its outcome is known before the first frame.
void StartAndWaitForTheCheck(TestGame& game) {
    game.Boot();
    game.app.WaitForAnalyticsCheck();
}

// The events of the analytics file, in order.
Events EventsInFile(const std::filesystem::path& dir) {
    // A file that is missing can't be opened, so the loop never runs and the result is empty, just
    // as for an empty file.
    Events events;
    std::ifstream file(dir / "analytics.jsonl");
    const std::string prefix = "{\"event\": \"";
    for (std::string line; std::getline(file, line);) {
        EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
        // The name runs from the end of the prefix to the next quote. The prefix is 11 characters
        // long, so with Bought_water the closing quote is found at 23 and 12 characters are taken.
        events.push_back(line.substr(prefix.size(), line.find('"', prefix.size()) - prefix.size()));
    }
    return events;
}

// Sets every resource in the price to 1e12 first, so the purchase can't fail for lack of means. A
// failed ASSERT leaves only this helper; the calling test goes on.
void BuyWithEnough(GameHandler& handler, PersistData& persist, ForestResources resource) {
    const Model::Generator* generator = persist.GameData.FindGenerator(resource);
    ASSERT_NE(generator, nullptr);
    for (const Model::CostModel& line : generator->Costs) persist.GameData.Resources.Set(line.Resource, 1e12);
    ASSERT_TRUE(handler.BuyGenerator(*generator));
}

// What a player does, step by step, and the events each step is the moment of.
struct Step {
    const char* what;
    std::function<void(GameHandler&, PersistData&)> act;
    Events sends; // on the first time through
};

// The steps build on each other and their order matters: a repeated step expects nothing because
// the earlier one already sent its event. Together with Game_started, which no step sends, the
// table yields each name in AllEvents once.
std::vector<Step> Milestones() {
    const auto open = [](Panels panel) {
        // The panel is captured by value, since the returned function is called long after this
        // helper has ended.
        return [panel](GameHandler& h, PersistData&) { h.LocationChanged(panel); };
    };
    const auto buy = [](ForestResources r) {
        return [r](GameHandler& h, PersistData& p) { BuyWithEnough(h, p, r); };
    };
    // Only page 2 is expected to send an event; page 1 comes before it to show that the first page
    // alone does not count.
    const auto story = [](int id) { return [id](GameHandler& h, PersistData&) { h.StoryProgressed(id); }; };
    const auto upgrade = [](GameHandler& h, PersistData& p) {
        Core::Reset::Start(p, h);
        Core::Reset::BuyUpgrade(p, Model::UpgradeType::DETAIL);
    };
    // The upgrade steps call Start as well, yet Opened_reset_panel is expected only here, just
    // ahead of Finalized_reset. So it is confirming, not starting, that brings both events. at(0)
    // throws if ResetForests is empty.
    const auto migrate = [](GameHandler& h, PersistData& p) {
        Core::Reset::Start(p, h);
        Core::Reset::Confirm(h, p.GameData.ResetForests.at(0));
    };
    return {
        {"buy Root", buy(ForestResources::Root), {}},
        {"buy Water", buy(ForestResources::Water), {"Bought_water"}},
        {"buy Water again", buy(ForestResources::Water), {}},
        {"buy Fruit", buy(ForestResources::Fruit), {"Bought_fruit"}},
        {"open Forest", open(Panels::Forest), {}},
        {"open Travel", open(Panels::Travel), {}},
        {"open Wisps", open(Panels::Wisps), {"Opened_wisp_knowledge_panel"}},
        {"open Wisps again", open(Panels::Wisps), {}},
        {"open Summary", open(Panels::Summary), {"Opened_summary_panel"}},
        {"open ForestHealth", open(Panels::ForestHealth), {"Opened_forest_health_panel"}},
        {"first story page", story(1), {}},
        {"second story page", story(2), {"Seen_next_story"}},
        {"third story page", story(3), {}},
        {"buy a reset upgrade", upgrade, {"Bought_reset_panel"}},
        {"buy another reset upgrade", upgrade, {}},
        {"migrate", migrate, {"Opened_reset_panel", "Finalized_reset"}},
        {"migrate again", migrate, {}},
    };
}

// Plays every step; the events logged by each are checked against `expect(step)`.
void PlaySteps(TestGame& game, const std::function<Events(const Step&)>& expect) {
    // Both references are fetched once and used through all the steps, so they have to stay valid
    // across a migration.
    GameHandler& handler = game.Get<GameHandler>();
    PersistData& persist = game.Get<PersistData>();
    for (const Step& step : Milestones()) {
        SCOPED_TRACE(step.what);
        // The whole log is compared, not just its new tail: what was there before the step plus
        // what the step should add. An extra, missing or reordered event therefore fails at the
        // step that caused it.
        Events expected = game.app.LoggedEvents();
        for (const std::string& e : expect(step)) expected.push_back(e);
        step.act(handler, persist);
        // Events logged during these two frames still count for this step.
        RunFrames(game, 2);
        EXPECT_EQ(game.app.LoggedEvents(), expected);
    }
}

} // namespace

TEST(AnalyticsEvents, EachMilestoneIsLoggedOnceAtItsMomentAndNotAgainAfterARestart) {
    // Held by pointer because the first game has to be destroyed halfway through the test, before
    // the second one starts on its files.
    auto owner = std::make_unique<TestGame>();
    TestGame& first = *owner;
    StartAndWaitForTheCheck(first);
    ASSERT_TRUE(GameHandler::AnalyticsInitialized.load());

    // The start: the poll first looks 0.1 s after the game handler was composed.
    RunFrames(first, 5);
    // Five frames are about 0.083 s, short of the poll at 0.1 s, and two more make about 0.117 s.
    // The sixth frame lies right on the limit and is not tested by itself.
    EXPECT_TRUE(first.app.LoggedEvents().empty());
    RunFrames(first, 2);
    EXPECT_EQ(first.app.LoggedEvents(), Events{"Game_started"});
    RunFrames(first, 600);
    EXPECT_EQ(first.app.LoggedEvents(), Events{"Game_started"});

    PlaySteps(first, [](const Step& s) { return s.sends; });
    const Events all = first.app.LoggedEvents();
    EXPECT_EQ(all.size(), AllEvents.size());
    EXPECT_EQ(EventsInFile(first.dir.path()), all);
    // The marker of a sent event is the largest 32-bit int, stored under the event's own name.
    for (std::string_view event : AllEvents)
        EXPECT_EQ(first.app.Settings().GetInt(event), 2147483647) << event;

    // The same install again: every milestone is behind it, nothing is listened for.
    first.app.Quit(); // closed as the app closes: saved
    // The directory belongs to the first game, so it is copied after Quit has saved and before
    // owner.reset(). From there on the reference first must not be used; all is a copy and stays
    // good.
    TempDir install;
    std::filesystem::copy(first.dir.path(), install.path(), std::filesystem::copy_options::recursive);
    owner.reset();
    Testing::ExpectNoStaticListeners();
    {
        TestGame again(TestGame::Setup{.dataDirectory = install.path()});
        StartAndWaitForTheCheck(again);
        RunFrames(again, 60);
        // With both purchase markers set, one second of frames has passed without anything
        // subscribing to purchases.
        EXPECT_FALSE(GameHandler::OnGeneratorBuy.HasListeners());
        PlaySteps(again, [](const Step&) { return Events{}; });
        EXPECT_TRUE(again.app.LoggedEvents().empty());
    }
    // The file still holds exactly the first run's events: the second run neither added to it nor
    // cleared it.
    EXPECT_EQ(EventsInFile(install.path()), all);
    Testing::ExpectNoStaticListeners();
}

TEST(AnalyticsEvents, MarkersAreReadAtTheFirstReportAndAnyNonZeroMeansSent) {
    TestGame game;
    // Set before booting, so the markers are in place when the handler first looks. 1 and -5 both
    // differ from the value written on sending, which shows that any non-zero number counts.
    game.app.Settings().SetInt("Bought_water", 1);
    game.app.Settings().SetInt("Game_started", -5);
    StartAndWaitForTheCheck(game);
    RunFrames(game, 60);
    EXPECT_TRUE(game.app.LoggedEvents().empty());
    ASSERT_NE(game.app.AnalyticsEvents(), nullptr);
    // Rules out the other reason for an empty log: the handler is running and kept quiet because
    // of the markers.
    EXPECT_TRUE(game.app.AnalyticsEvents()->Initialized());

    GameHandler& handler = game.Get<GameHandler>();
    PersistData& persist = game.Get<PersistData>();
    BuyWithEnough(handler, persist, ForestResources::Water);
    BuyWithEnough(handler, persist, ForestResources::Fruit);
    EXPECT_EQ(game.app.LoggedEvents(), Events{"Bought_fruit"});
    EXPECT_EQ(game.app.Settings().GetInt("Bought_water"), 1); // only a marker of what was sent now is written
    EXPECT_EQ(game.app.Settings().GetInt("Game_started"), -5);

    // The listener ended with its report: forgetting the marker now sends nothing more.
    game.app.Settings().DeleteKey("Bought_fruit");
    BuyWithEnough(handler, persist, ForestResources::Fruit);
    EXPECT_EQ(game.app.LoggedEvents(), Events{"Bought_fruit"});
}

TEST(AnalyticsEvents, NothingIsLoggedOrListenedForBeforeTheServiceSaysItIsAvailable) {
    // A slow service: its check answers long after this test is over.
    TestGame game(TestGame::Setup{.analyticsCheckTime = std::chrono::hours(1)});
    // Boots without WaitForAnalyticsCheck, which would wait for the hour-long check.
    game.Boot();
    RunFrames(game, 120);
    PlaySteps(game, [](const Step&) { return Events{}; });
    EXPECT_FALSE(game.app.AnalyticsEvents()->Initialized());
    // No marker may be left behind by milestones that went unreported, or they could not be sent
    // later.
    for (std::string_view event : AllEvents) EXPECT_FALSE(game.app.Settings().HasKey(event)) << event;

    // The answer arrives (as the check's thread would set it): the start is reported
    // at the next poll, and milestones from now on are.
    GameHandler::AnalyticsInitialized = true;
    RunFrames(game, 7);
    EXPECT_EQ(game.app.LoggedEvents(), Events{"Game_started"});
    // Water was already bought twice in PlaySteps without a report. The event goes with the first
    // purchase after the service became available, not with the first one ever.
    BuyWithEnough(game.Get<GameHandler>(), game.Get<PersistData>(), ForestResources::Water);
    EXPECT_EQ(game.app.LoggedEvents(), (Events{"Game_started", "Bought_water"}));
}

TEST(AnalyticsEvents, WithoutTheServiceNothingIsEverLoggedAndTheGamePlaysOn) {
    struct Case {
        CheckMode mode;
        LogLevel level;
        const char* says;
    };
    // A check that answers badly is logged as an error with its status; one that throws before it
    // can be requested is only a warning.
    const Case cases[] = {
        {CheckMode::Unavailable, LogLevel::Error, "status 1 (unavailable)"},
        {CheckMode::Failing, LogLevel::Error, "status 2 (check failed)"},
        {CheckMode::Throwing, LogLevel::Warning, "could not be requested: the analytics service refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Analytics::CheckModeName(c.mode));
        // Created before the game so that it catches the lines written while starting, and anew
        // for each case so that one mode's messages can't satisfy another's check.
        LogCapture log;
        {
            TestGame game(TestGame::Setup{.analytics = c.mode});
            StartAndWaitForTheCheck(game);
            // The flag is static and shared by every game in the process, so a true left over from
            // an earlier one would show up here.
            EXPECT_FALSE(GameHandler::AnalyticsInitialized.load());
            EXPECT_TRUE(log.Contains(c.level, c.says));
            ASSERT_EQ(game.app.ActiveScene()->name(), "GameScene");

            // A clicker run and a bought generator work as ever.
            GameHandler& handler = game.Get<GameHandler>();
            PersistData& persist = game.Get<PersistData>();
            // Taken before the purchase, so ten seconds of running must bring in more than the
            // purchase took. No resources are handed out here: the generator has to be affordable
            // as the game stands.
            const double water = persist.GameData.Resources.Get(ForestResources::Water);
            ASSERT_TRUE(handler.BuyGenerator(*persist.GameData.FindGenerator(ForestResources::Water)));
            (*handler.GeneratorHandlersDict().Find(ForestResources::Water))->StartTimer(true);
            RunFrames(game, 10 * 60);
            EXPECT_GT(persist.GameData.Resources.Get(ForestResources::Water), water);

            PlaySteps(game, [](const Step&) { return Events{}; });
            RunFrames(game, 60);
            EXPECT_TRUE(game.app.LoggedEvents().empty());
            EXPECT_FALSE(game.app.AnalyticsEvents()->Initialized());
            for (std::string_view event : AllEvents) EXPECT_FALSE(game.app.Settings().HasKey(event)) << event;
            EXPECT_TRUE(EventsInFile(game.dir.path()).empty());
        }
        // Checked after the inner block has destroyed the game, since listeners are static and
        // could outlast it.
        Testing::ExpectNoStaticListeners();
    }
}

TEST(AnalyticsEvents, TheWaitingMessageComesWhenWaitingStartsThenOnceAMinuteAtMost) {
    LogCapture log;
    TestGame game(TestGame::Setup{.analytics = CheckMode::Unavailable});
    StartAndWaitForTheCheck(game);
    const auto waitingLines = [&] {
        std::size_t n = 0;
        // The first letter is left out so that both "Waiting" and "Still waiting" match. Each
        // matching line adds 1.
        for (const LogCapture::Line& line : log.Lines())
            n += line.text.find("aiting for the analytics service") != std::string::npos;
        return n;
    };
    EXPECT_EQ(waitingLines(), 1u); // as the poll began
    std::vector<int> messageFrames;
    std::size_t seen = waitingLines();
    constexpr int twoMinutes = 2 * 60 * 60;
    for (int frame = 1; frame <= twoMinutes; ++frame) {
        game.app.RunFixedFrame();
        // Notes the frame at which the count grows. A jump by two would hide a message, so it ends
        // the test.
        if (const std::size_t n = waitingLines(); n != seen) {
            ASSERT_EQ(n, seen + 1) << "two messages in one frame";
            seen = n;
            messageFrames.push_back(frame);
        }
    }
    // The poll kept going all along (a minute later it says so again), but wrote one line a minute.
    ASSERT_GE(messageFrames.size(), 1u);
    // Two minutes are 7200 frames. If the first repeat comes at frame 3610, the next may not come
    // before 7210 and falls outside the loop, so one message is as valid as two.
    EXPECT_LE(messageFrames.size(), 2u);
    EXPECT_GE(messageFrames[0], 60 * 60);
    // At most 3720 frames, which leaves two seconds beyond the minute for the poll to come round.
    EXPECT_LE(messageFrames[0], 61 * 60 + 60);
    if (messageFrames.size() == 2) {
        EXPECT_GE(messageFrames[1] - messageFrames[0], 60 * 60);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Still waiting for the analytics service (60 s)"));
}

// Builds the application directly instead of through TestGame and names no data directory in its
// options.
TEST(AnalyticsEvents, AnAppThatKeepsNoFilesRunsWithoutAnalytics) {
    LogCapture log;
    App::ApplicationOptions options;
    options.clockStart = Testing::TestClockStart();
    App::Application app(options);
    ASSERT_FALSE(app.Start());
    app.Boot();
    app.RunFrame(0);
    ASSERT_NE(app.GameContainer(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "without analytics"));
    // There is no handler at all here, unlike with an unavailable service, where one exists but
    // stays uninitialized. Callers must allow for null, while LoggedEvents can still be called and
    // is empty.
    EXPECT_EQ(app.AnalyticsEvents(), nullptr);
    for (int i = 0; i < 60; ++i) app.RunFixedFrame();
    EXPECT_TRUE(app.LoggedEvents().empty());
}
