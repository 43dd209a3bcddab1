/*
 * Plays whole games and checks how story pages fall due, wait in a queue, are shown and are
 * remembered. A page reaches the queue by a timed check of the balances or by DisplayStory, and a
 * press of the button or ShowNextStory takes the next one out and shows it; page 1 of a forest is
 * shown without waiting. Showing a page records it twice, among the pages seen in the current
 * forest and in the album kept per forest, and pays its award. Most steps set the game data, let a
 * little more than one check go by, then read the queue, the button and the page. Loads and
 * migrations reach the handler through static events that outlive a game, so listeners are counted
 * as well.
 */
#include "../../support/StaticEvents.h"
#include "../../support/StoryGame.h"
#include "economy/GameHandler.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/ui/ParticleSystem.h"
#include "reset/Reset.h"
#include "ui/hint/HintPopUp.h"
#include "ui/SoundsManager.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace Verdalune;
using Model::ForestResources;
using Model::ForestType;
using Testing::StoryGame;

namespace {

// The tests run for this time plus 0.05 s: a few frames of margin, so that a check has come due
// whatever the rounding of frame times.
constexpr double StoryCheck = Core::StoryHandler::StoryCheckSeconds;
// A text shown is in place once its fade-out is over.
constexpr double TextIn = Core::StoryHandler::TextFadeOutSeconds + 0.05;

// Counts log lines that are exactly "Vibrate", a running total since the capture began. A capture
// must therefore exist before the announcement it is to count, and a second announcement in the
// same test reads as 2.
std::size_t Announcements(const Engine::LogCapture& log) {
    std::size_t n = 0;
    for (const auto& line : log.Lines())
        n += line.text == "Vibrate";
    return n;
}

// Looks under the story's own hint handle, so a hint standing elsewhere, such as the one on the
// Water row, is not counted.
std::size_t Hints(Core::StoryHandler& story) {
    return story.hintHandle->gameObject().GetComponentsInChildren<UI::Hint::HintPopUp>().size();
}

} // namespace

TEST(StoryHandler, ANewGameShowsPageOneAtOnceWithNothingLeftToAnnounce) {
    {
        std::vector<int> displayed;
        // Subscribed before the game is made, because page 1 is shown while it starts and a later
        // listener would miss it.
        Engine::Subscription watching = Core::StoryHandler::NewStoryDisplayed.Subscribe(
            [&](const Model::StoryModel& p) { displayed.push_back(p.Id); });
        Engine::LogCapture log;
        StoryGame g;
        EXPECT_EQ(g.Seen(), std::vector<int>{1});
        EXPECT_TRUE(g.Data().StoryProgress[ForestType::Regular].Contains(1));
        EXPECT_EQ(displayed, std::vector<int>{1});
        EXPECT_EQ(g.Shown(), g.Picture("regular_story1"));
        EXPECT_EQ(g.Story().ShownStory()->Id, 1);
        // The picture changes at once, but the text is replaced after the fade-out, so it is read
        // after this wait.
        g.View().Seconds(TextIn);
        EXPECT_EQ(g.Text(), StoryGame::Page(ForestType::Regular, 1).Description);

        g.View().Seconds(3 * StoryCheck);
        EXPECT_TRUE(g.QueuedIds().empty());
        EXPECT_FALSE(g.ButtonShown());
        EXPECT_EQ(Announcements(log), 0u);
        EXPECT_EQ(Hints(g.Story()), 0u);
        EXPECT_EQ(g.Seen(), std::vector<int>{1});
        g.game.app.Quit();
    }
    // Stands outside the block because the game and the test's own subscription must be gone
    // before listeners are counted.
    Testing::ExpectNoStaticListeners();
}

TEST(StoryHandler, PageTwoWaitsForPageOneAndTenRootsExactly) {
    struct Case {
        std::initializer_list<int> seen;
        double roots;
        std::vector<int> queued;
    };
    // The bound is inclusive: 9.99 roots leave the queue empty, 10 are enough, and 11 do the same
    // as 10.
    const Case cases[] = {
        {{1}, 9.99, {}},
        {{1}, 10, {2}},
        {{1}, 11, {2}},
    };
    for (const Case& c : cases) {
        StoryGame g;
        g.SetSeen(c.seen);
        g.Data().Resources.Set(ForestResources::Root, c.roots);
        g.View().Seconds(StoryCheck + 0.05);
        EXPECT_EQ(g.QueuedIds(), c.queued) << c.roots;
        EXPECT_EQ(g.ButtonShown(), !c.queued.empty()) << c.roots;
    }
}

TEST(StoryHandler, PagesDueTogetherArriveOneCheckApart) {
    // As after a migration that has not shown its page 1 yet: pages 1 and 2 are both due.
    StoryGame g;
    // Takes back the page 1 that the start of the game has already recorded, so that it is due
    // again.
    g.SetSeen({});
    g.Data().Resources.Set(ForestResources::Root, 10);
    int pageOne = -1, pageTwo = -1;
    // Stops at the frame that queues page 2, or after 300 frames so that a page that never comes
    // fails the test instead of hanging it. A value of -1 means not seen yet.
    for (int frame = 1; frame <= 300 && pageTwo < 0; ++frame) {
        g.View().Frame();
        if (pageOne < 0 && g.Data().CurrentStory.Contains(1)) {
            pageOne = frame;
            EXPECT_TRUE(g.QueuedIds().empty()) << "page 1 is shown at once, page 2 not looked at yet";
        }
        if (!g.QueuedIds().empty()) pageTwo = frame;
    }
    ASSERT_GT(pageOne, 0);
    EXPECT_EQ(g.QueuedIds(), std::vector<int>{2});
    // The gap is counted in frames at 60 a second, with one frame allowed either way for where the
    // check falls.
    EXPECT_NEAR(pageTwo - pageOne, StoryCheck * 60, 1);
}

TEST(StoryHandler, AWaitingPageIsQueuedOnceAndAnnouncedOnceTheHintOncePerInstall) {
    Engine::LogCapture log;
    StoryGame g;
    Core::StoryHandler& story = g.Story();
    Core::SoundsManager& sounds = g.game.Get<Core::SoundsManager>();
    // One hint at a time: the first start's own (on the Water row) put away first.
    Engine::Component::DestroyImmediate(*g.View().Find(
        "Canvas/Root/MainPanelController/GeneratorsListView/GeneratorList/GeneratorListContent/WaterGenerator/HintPopUp"));
    g.Data().Resources.Set(ForestResources::Root, 10);
    // Sounds are compared with a count taken beforehand, since the start of the game may already
    // have played some.
    const int chimes = sounds.newStorySound->timesStarted();
    g.View().Seconds(StoryCheck + 0.05);
    ASSERT_EQ(g.QueuedIds(), std::vector<int>{2});
    EXPECT_TRUE(g.ButtonShown());
    EXPECT_EQ(Announcements(log), 1u);
    EXPECT_EQ(sounds.newStorySound->timesStarted(), chimes + 1);
    EXPECT_GT(story.newStoryParticles->particleCount(), 0);
    EXPECT_EQ(Hints(story), 1u);
    // The hint leaves this mark in the settings; the second queue further down comes with the mark
    // set and brings no hint.
    EXPECT_EQ(g.game.app.Settings().GetInt("ShowStory"), 1);

    g.View().Seconds(3 * StoryCheck);
    EXPECT_EQ(g.QueuedIds(), std::vector<int>{2}) << "not queued again";
    EXPECT_EQ(Announcements(log), 1u);
    EXPECT_EQ(g.Seen(), std::vector<int>{1});

    // The player presses the button; the first page after page 1 is a milestone.
    g.game.app.WaitForAnalyticsCheck();
    g.View().Frame();
    // Fetches the events anew at every call, so the same counter serves before and after the
    // press.
    const auto seenNext = [&] {
        const std::vector<std::string> events = g.game.app.LoggedEvents();
        return std::count(events.begin(), events.end(), "Seen_next_story");
    };
    EXPECT_EQ(seenNext(), 0);
    const int turns = sounds.nextStorySound->timesStarted();
    ASSERT_TRUE(g.View().Tap(story._NextStoryButton->gameObject()));
    EXPECT_EQ(seenNext(), 1);
    EXPECT_EQ(g.Seen(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(g.QueuedIds().empty());
    EXPECT_FALSE(g.ButtonShown());
    EXPECT_EQ(sounds.nextStorySound->timesStarted(), turns + 1);
    EXPECT_EQ(g.Shown(), g.Picture("regular_story2"));
    // The old text fades out, the new one in.
    g.View().Seconds(0.3);
    EXPECT_LT(story.storyDescription->alpha(), 0.9f);
    // The swap falls between the two looks: 0.3 s after the press the fading text is still page 1,
    // at 0.6 s it is page 2 and less than half visible.
    EXPECT_EQ(g.Text(), StoryGame::Page(ForestType::Regular, 1).Description);
    g.View().Seconds(0.3);
    EXPECT_EQ(g.Text(), StoryGame::Page(ForestType::Regular, 2).Description);
    EXPECT_LT(story.storyDescription->alpha(), 0.5f);
    // The fade-in has already begun, so its full length more than covers the rest, and the alpha
    // must stop at exactly 1.
    g.View().Seconds(Core::StoryHandler::TextFadeInSeconds);
    EXPECT_EQ(story.storyDescription->alpha(), 1);

    // A new queue is announced again, without the hint this time.
    g.View().Seconds(4);
    // Page 3 could not come earlier: it requires page 2, which has just been seen.
    g.Data().Resources.Set(ForestResources::Leaf, 10);
    g.View().Seconds(StoryCheck + 0.05);
    EXPECT_EQ(g.QueuedIds(), std::vector<int>{3});
    EXPECT_EQ(Announcements(log), 2u);
    EXPECT_EQ(Hints(story), 0u);
}

TEST(StoryHandler, ExploringQueuesTheExplorePagesInOrderAndTheCurseBringsTheNext) {
    Engine::LogCapture log;
    StoryGame g;
    Core::StoryHandler& story = g.Story();
    g.SetSeen({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    g.View().Seconds(3 * StoryCheck);
    EXPECT_TRUE(g.QueuedIds().empty()) << "explore pages never come by balance";

    // The whole list is queued within the call, without waiting for a check, while the
    // announcement is looked for a frame later. Three pages queued together make one announcement.
    story.DisplayStory(g.Data().CurrentForest->storiesUnlockedByFH);
    EXPECT_EQ(g.QueuedIds(), (std::vector<int>{14, 15, 16}));
    g.View().Frame();
    EXPECT_EQ(Announcements(log), 1u);

    // Each press shows the next; the button stays while pages wait, and no new announcement comes.
    for (int id : {14, 15}) {
        ASSERT_TRUE(g.View().Tap(story._NextStoryButton->gameObject()));
        EXPECT_EQ(story.ShownStory()->Id, id);
        EXPECT_TRUE(g.ButtonShown());
    }
    EXPECT_EQ(Announcements(log), 1u);
    EXPECT_EQ(g.Data().Resources.Get(ForestResources::ForestCurse), 0);
    ASSERT_TRUE(g.View().Tap(story._NextStoryButton->gameObject()));
    EXPECT_EQ(story.ShownStory()->Id, 16);
    EXPECT_FALSE(g.ButtonShown());
    // Page 16 pays this one ForestCurse when it is shown, not when it is queued: the balance was
    // still 0 while it waited.
    EXPECT_EQ(g.Data().Resources.Get(ForestResources::ForestCurse), 1);

    // The balance that page 16 paid is what makes page 17 due at the next check.
    g.View().Seconds(StoryCheck + 0.05);
    EXPECT_EQ(g.QueuedIds(), std::vector<int>{17});
}

TEST(StoryHandler, AnAwardIsPaidWhenTheBalanceAllowsAndThePageIsShownEitherWay) {
    struct Case {
        std::optional<double> absorbers;
        double after;
    };
    // The award of this page is minus one StormAbsorber: 3 become 2 and 1 becomes 0. With no
    // balance set it cannot be taken, and the result stays 0 instead of going to -1.
    for (const Case c : {Case{1, 0}, Case{std::nullopt, 0}, Case{3, 2}}) {
        StoryGame g;
        g.PlayIn(ForestType::Storm, {1, 2, 3, 4});
        if (c.absorbers) g.Data().Resources.Set(ForestResources::StormAbsorber, *c.absorbers);
        // Passed as a list because that form does not ask what the page requires, unlike the call
        // with a single number.
        g.Story().DisplayStory(std::vector<int>{5});
        g.Story().ShowNextStory();
        EXPECT_EQ(g.Data().Resources.Get(ForestResources::StormAbsorber), c.after);
        EXPECT_EQ(g.Seen(), (std::vector<int>{1, 2, 3, 4, 5}));
        EXPECT_TRUE(g.Data().StoryProgress[ForestType::Storm].Contains(5));
        EXPECT_EQ(g.Shown(), g.Picture("storm_story5"));
    }
}

TEST(StoryHandler, AfterALoadTheLastPageSeenIsBackWithoutPayingOrRecording) {
    struct Case {
        std::initializer_list<int> seen;
        double curse;
    };
    // The second case ends on page 16, which pays a ForestCurse when shown. The save already holds
    // that 1, so paying again on load would make it 2.
    for (const Case c :
         {Case{{1, 2, 3}, 0}, Case{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 1}}) {
        const int last = *(c.seen.end() - 1);
        Testing::TestGame first;
        first.Boot();
        auto& data = first.Get<Core::PersistData>().GameData;
        data.CurrentStory.Clear();
        for (int id : c.seen)
            data.CurrentStory.Add(id);
        data.Resources.Set(ForestResources::ForestCurse, c.curse);
        // Quitting writes the save that the second game starts from, in the same directory.
        first.app.Quit();

        StoryGame g(Testing::TestGame::Setup{.dataDirectory = first.dir.path()});
        const Utils::ResourceDict balances = g.Data().Resources;
        g.View().Seconds(TextIn);
        EXPECT_EQ(g.Shown(), g.Picture("regular_story" + std::to_string(last)));
        EXPECT_EQ(g.Text(), StoryGame::Page(ForestType::Regular, last).Description);
        EXPECT_EQ(g.Seen(), std::vector<int>(c.seen));
        EXPECT_EQ(g.Data().Resources, balances);
        // Null although a picture and a text are up: a page put back by a load does not count as
        // shown, so callers must expect null here.
        EXPECT_EQ(g.Story().ShownStory(), nullptr);
        g.game.app.Quit();
    }
}

TEST(StoryHandler, UnknownPagesAreLoggedAndSkipped) {
    StoryGame g;
    Engine::LogCapture log;
    // Page 15 stands after the unknown 99 to show that a bad number does not end the list.
    g.Story().DisplayStory(std::vector<int>{14, 99, 15, 1});
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Exception, "Not found story: 99"));
    EXPECT_EQ(g.QueuedIds(), (std::vector<int>{14, 15}))
        << "what it requires is not asked, a page seen is skipped";

    // One page asks for what it requires; an unknown one is logged the same.
    g.Story().DisplayStory(40);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Exception, "Not found story: 40"));
    // Refused without a queue entry, as page 2 has not been seen. Once it has, the same call adds
    // 3 behind 14 and 15: the queue keeps the order of arrival, not of numbers.
    g.Story().DisplayStory(3);
    EXPECT_EQ(g.QueuedIds(), (std::vector<int>{14, 15}));
    g.SetSeen({1, 2});
    g.Story().DisplayStory(3);
    EXPECT_EQ(g.QueuedIds(), (std::vector<int>{14, 15, 3}));
}

TEST(StoryHandler, ListensToLoadsAndMigrationsOnlyWhileEnabledAndCatchesUpOnWhatItMissed) {
    {
        StoryGame g;
        Core::StoryHandler& story = g.Story();
        const std::size_t loads = Core::PersistData::OnloadDataComplete.ListenerCount();
        const std::size_t resets = Core::PersistData::OnResetCompleted.ListenerCount();
        // Two rounds, so that a subscription left behind or added twice would shift the counts.
        for (int round = 0; round < 2; ++round) {
            story.gameObject().SetActive(false);
            EXPECT_EQ(Core::PersistData::OnloadDataComplete.ListenerCount(), loads - 1);
            // Two fewer, because the handler listens twice to completed resets and once to loads.
            EXPECT_EQ(Core::PersistData::OnResetCompleted.ListenerCount(), resets - 2);
            story.gameObject().SetActive(true);
            EXPECT_EQ(Core::PersistData::OnloadDataComplete.ListenerCount(), loads);
            EXPECT_EQ(Core::PersistData::OnResetCompleted.ListenerCount(), resets);
        }

        // A migration: what waited goes, page 1 of the new forest is shown at once, the album keeps the old
        // pages.
        g.Data().Resources.Set(ForestResources::Root, 10);
        g.View().Seconds(StoryCheck + 0.05);
        ASSERT_EQ(g.QueuedIds(), std::vector<int>{2});
        // No frame runs between this call and the checks, so the queue is emptied and the new page
        // shown within the migration itself.
        Core::Reset::Confirm(g.game.Get<Core::GameHandler>(),
            Core::ForestDefinition::GetForestModelFromType(ForestType::Burning));
        EXPECT_TRUE(g.QueuedIds().empty());
        EXPECT_EQ(g.Seen(), std::vector<int>{1});
        EXPECT_EQ(g.Shown(), g.Picture("burning_story1"));
        EXPECT_TRUE(g.Data().StoryProgress[ForestType::Burning].Contains(1));
        EXPECT_TRUE(g.Data().StoryProgress[ForestType::Regular].Contains(1));

        // A migration while it did not listen: caught up as soon as it is enabled again.
        story.gameObject().SetActive(false);
        Core::Reset::Confirm(g.game.Get<Core::GameHandler>(),
            Core::ForestDefinition::GetForestModelFromType(ForestType::Storm));
        // Enabling alone must do the catching up, as the event has passed and no frame follows
        // before the checks.
        story.gameObject().SetActive(true);
        EXPECT_TRUE(g.QueuedIds().empty());
        EXPECT_EQ(g.Shown(), g.Picture("storm_story1"));
        EXPECT_TRUE(g.Data().StoryProgress[ForestType::Storm].Contains(1));
        g.game.app.Quit();
    }
    Testing::ExpectNoStaticListeners();
}
