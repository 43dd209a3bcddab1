/*
 * Boots the whole game and checks how the strip that shows the current task follows the resource
 * balances. A fixture struct starts the game, lets a test alter the loaded data and then runs the
 * first frame; the tests change balances through the economy handler and compare the stored task
 * state, the bar and the displayed line. The state pairs a task with the balance it began at, so
 * progress is the gain since then divided by the task's amount. Text and bar are animated, so
 * simulated time must pass before they are read, while the bar's target can be read straight after
 * a change.
 */
#include "../../support/Look.h"
#include "../../support/Screen.h"
#include "../../support/StaticEvents.h"
#include "../../support/TestGame.h"
#include "content/ForestDefinition.h"
#include "content/TasksDefinition.h"
#include "economy/GameHandler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "features/tasks/TaskPanelController.h"
#include "model/ResourceTools.h"
#include "persistence/PersistData.h"
#include "reset/Reset.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace Verdalune;
using R = Model::ForestResources;
using Model::TaskState;
using UI::TaskPanelController;

namespace {

// The expected line for a task whose own description is empty. A task with a description, such as
// Regular task 3, shows that text instead.
std::string Collect(R resource, double amount) {
    return "Collect " + Utils::ResourceTools::IconAmountFormatted(resource, amount, 100, 100, "#FFFFFF", " ");
}

// Ids serve as one-based positions in the Regular list, so id 3 reads index 2. An id past the end
// makes at() throw.
Model::TaskModel RegularTask(int id) {
    return Core::TasksDefinition::PrepareTasks(Model::ForestType::Regular).at(static_cast<std::size_t>(id - 1));
}

// The composed game, booted; `before` shapes the loaded state before the first frame runs.
struct TaskGame {
    // The order matters: the data can be reached only through the booted game, and the change has
    // to land before the first frame. An empty function is tested for, since calling it would
    // throw.
    explicit TaskGame(Testing::TestGame::Setup setup = {}, const std::function<void(Model::GameData&)>& before = {})
        : game(setup) {
        game.Boot();
        screen.emplace(game);
        if (before) before(Data());
        screen->Frame();
    }
    Model::GameData& Data() { return game.Get<Core::PersistData>().GameData; }
    TaskPanelController& Strip() { return game.Get<TaskPanelController>(); }
    void Add(R resource, double amount) {
        game.Get<Core::GameHandler>().AddToBalance(Model::ResourceModel(resource, amount));
    }
    // Dereferences without a check, so a test that cannot be sure a state is present asserts that
    // first.
    const TaskState& Task() { return *Data().TaskState; }
    // The line once it has faded in.
    const std::string& Line() {
        // Waits out the old text's fade, the new text's fade and a small margin. Calling this
        // therefore moves the game's clock on, which also gives the bar time to move.
        screen->Seconds(TaskPanelController::TextFadeOutSeconds + TaskPanelController::TextFadeInSeconds + 0.1);
        return Strip().taskDescription->text();
    }
    // The value on screen, which trails ProgressTarget() until the slide has run its course.
    float Bar() { return Strip().taskProgress->value(); }

    Testing::TestGame game;
    // Optional because it can be made only after Boot. Declared after the game it refers to, it is
    // also destroyed before it.
    std::optional<Testing::Screen> screen;
};

} // namespace

TEST(TaskStrip, WalksTheRegularTasksEachMeasuredFromTheBalanceItStartedAt) {
    {
        TaskGame g;
        // A new game holds 5 Water: the first task counts from there.
        EXPECT_EQ(g.Task(), (TaskState{RegularTask(1), 5}));
        EXPECT_EQ(g.Line(), Collect(R::Water, 5));
        EXPECT_EQ(g.Bar(), 0);

        // Water goes from 5 to 7, so the gain is 2 of the 5 asked, or 0.4; measuring the whole
        // balance would already have finished the task.
        g.Add(R::Water, 2);
        EXPECT_FLOAT_EQ(g.Strip().ProgressTarget(), 0.4f);
        g.screen->Seconds(TaskPanelController::ProgressSeconds + 0.05);
        EXPECT_FLOAT_EQ(g.Bar(), 0.4f);
        g.Add(R::Root, 1); // not this task's resource
        EXPECT_FLOAT_EQ(g.Strip().ProgressTarget(), 0.4f);

        // Reached: task 2 (10 Root) starts from the Root held now.
        g.Add(R::Water, 3);
        // The single Root gained during task 1 did not count there, but it is the balance task 2
        // starts from.
        EXPECT_EQ(g.Task(), (TaskState{RegularTask(2), 1}));
        EXPECT_EQ(g.Strip().ProgressTarget(), 0);
        EXPECT_EQ(g.Line(), Collect(R::Root, 10));
        // Root is now 5, and (5 - 1) / 10 gives 0.4.
        g.Add(R::Root, 4);
        EXPECT_FLOAT_EQ(g.Strip().ProgressTarget(), 0.4f);
        // Spending takes the bar down, never below empty.
        g.Add(R::Root, -5);
        // Root is 0, one below the start of 1, so the plain share would be -0.1; the target is
        // held at 0.
        EXPECT_EQ(g.Strip().ProgressTarget(), 0);

        // 11 Root finishes task 2; task 3 (5 more Root) starts from 11 and is judged at once.
        g.Add(R::Root, 11);
        EXPECT_EQ(g.Task(), (TaskState{RegularTask(3), 11}));
        EXPECT_EQ(g.Strip().ProgressTarget(), 0);
        EXPECT_EQ(g.Line(), RegularTask(3).description);
        // One jump over both: task 3 done, task 4 (10 Leaf) counts from the Leaf held.
        g.Add(R::Leaf, 2);
        // Root goes from 11 to 31 although task 3 needs only 16. The Leaf was added first so that
        // task 4 has a start other than zero to record.
        g.Add(R::Root, 20);
        EXPECT_EQ(g.Task(), (TaskState{RegularTask(4), 2}));
        g.game.app.Quit();
    }
    // The inner scope has ended by now, so the game is destroyed before its listeners are looked
    // for.
    Testing::ExpectNoStaticListeners();
}

TEST(TaskStrip, AfterTheLastTaskTheClosingLineStaysAndBalancesMoveNothing) {
    const Model::TaskModel last = Core::TasksDefinition::PrepareTasks(Model::ForestType::Regular).back();
    TaskGame g({}, [&](Model::GameData& data) { data.TaskState = TaskState{last, 0}; });
    g.Add(R::Water, 1);
    EXPECT_EQ(g.Task(), (TaskState{last, 0}));
    g.screen->Seconds(0.2);
    // The state was seeded with a start of 0, so adding the full amount is enough whatever was
    // held before.
    g.Add(last.resource, last.amount);
    EXPECT_TRUE(g.Task().IsFinished());
    EXPECT_EQ(g.Line(), TaskPanelController::FinishedText);
    EXPECT_EQ(g.Bar(), 0);
    // Another large gain must neither restart the list nor move the bar.
    g.Add(last.resource, 100);
    EXPECT_TRUE(g.Task().IsFinished());
    EXPECT_EQ(g.Strip().ProgressTarget(), 0);
}

TEST(TaskStrip, TheTaskItsStartingBalanceAndTheClosingLineComeBackAfterARestart) {
    Testing::TestGame::Setup setup;
    ::TempDir install;
    // The directory is declared outside the three scopes, so it outlives each run and the next one
    // boots from what the last one left.
    setup.dataDirectory = install.path();
    {
        TaskGame g(setup);
        // Root is still 0 when task 1 ends, so task 2 starts from 0. The 3 Root that follow give 3
        // / 10 = 0.3 in the next run, and the 40 Water count for nothing.
        g.Add(R::Water, 5); // task 1 done
        g.Add(R::Root, 3);
        g.Add(R::Water, 40);
        EXPECT_EQ(g.Task(), (TaskState{RegularTask(2), 0}));
        g.game.app.Quit();
    }
    {
        TaskGame g(setup);
        EXPECT_EQ(g.Task(), (TaskState{RegularTask(2), 0}));
        EXPECT_EQ(g.Line(), Collect(R::Root, 10));
        EXPECT_FLOAT_EQ(g.Strip().ProgressTarget(), 0.3f);
        g.Data().TaskState = TaskState::FinishedTask();
        g.game.app.Quit();
    }
    {
        TaskGame g(setup);
        EXPECT_TRUE(g.Task().IsFinished());
        EXPECT_EQ(g.Line(), TaskPanelController::FinishedText);
        EXPECT_EQ(g.Bar(), 0);
    }
}

TEST(TaskStrip, ATaskTheForestDoesNotListStartsTheListAgainOnceReached) {
    Model::TaskModel stray{99, R::Water, 1, ""};
    // Id 99 is not in the list, so there is no next task to look up. One Water takes the balance
    // from 5 to 6, and task 1 then begins from that 6.
    TaskGame g({}, [&](Model::GameData& data) { data.TaskState = TaskState{stray, 5}; });
    EXPECT_EQ(g.Line(), Collect(R::Water, 1));
    g.Add(R::Water, 1);
    EXPECT_EQ(g.Task(), (TaskState{RegularTask(1), 6}));
}

TEST(TaskStrip, AMigrationStartsTheNewForestsFirstTaskAtOnce) {
    TaskGame g;
    g.Add(R::Water, 5);
    ASSERT_EQ(g.Task().task.id, 2);
    Core::Reset::Confirm(g.game.Get<Core::GameHandler>(),
        Core::ForestDefinition::GetForestModelFromType(Model::ForestType::Burning));
    const Model::TaskModel first = Core::TasksDefinition::PrepareTasks(Model::ForestType::Burning).front();
    // No frame runs between Confirm and this check, so the task must already be replaced when
    // Confirm returns. The start is compared with the balance left after the reset.
    EXPECT_EQ(g.Task(), (TaskState{first, g.Data().Resources.Get(first.resource)}));
    EXPECT_EQ(g.Line(), Collect(first.resource, first.amount));
}

TEST(TaskStrip, AMigrationWhileTheStripWasDisabledStartsTheNewForestsTaskWhenItShowsAgain) {
    TaskGame g;
    g.Add(R::Water, 5);
    ASSERT_EQ(g.Task().task.id, 2);
    g.Strip().gameObject().SetActive(false);
    Core::Reset::Confirm(g.game.Get<Core::GameHandler>(),
        Core::ForestDefinition::GetForestModelFromType(Model::ForestType::Burning));
    // The strip was inactive during the migration, so activating it has to be enough to bring in
    // the new forest's task.
    g.Strip().gameObject().SetActive(true);
    const Model::TaskModel first = Core::TasksDefinition::PrepareTasks(Model::ForestType::Burning).front();
    ASSERT_TRUE(g.Data().TaskState);
    EXPECT_EQ(g.Task(), (TaskState{first, g.Data().Resources.Get(first.resource)}));
    EXPECT_EQ(g.Line(), Collect(first.resource, first.amount));
}

TEST(TaskStrip, EveryTaskLineOfEveryForestFitsTheStripOnOneLine) {
    Testing::TestGame::Setup setup;
    setup.renderer = App::RendererKind::Headless;
    TaskGame g(setup);
    Engine::Text& line = *g.Strip().taskDescription;
    // The box has no settled height until layout has run, so this comes before the rect is read.
    Engine::Canvas::LayoutAll(*g.game.app.ActiveScene());
    const float height = static_cast<Engine::RectTransform&>(line.transform()).rect().height;
    std::vector<std::string> lines{std::string(TaskPanelController::FinishedText)};
    for (int forest = 0; forest < Model::ForestTypeCount; ++forest)
        for (const Model::TaskModel& task : Core::TasksDefinition::PrepareTasks(static_cast<Model::ForestType>(forest)))
            lines.push_back(task.description.empty() ? Collect(task.resource, task.amount) : task.description);
    for (const std::string& text : lines) {
        line.SetText(text);
        // Text that wraps onto a second line comes out taller than the box, so comparing heights
        // catches it.
        EXPECT_LE(line.RenderedHeight(), height) << text;
    }
    // Index 0 is the closing line, so index 5 is the fifth task line; it is drawn for the kept
    // picture.
    line.SetText(lines[5]);
    g.screen->Frames(1);
    Testing::Keep(g.screen->Picture(), "task_strip.png");
}
