/*
 * Checks the task list that PrepareTasks returns for each forest. A parameterised test applies the
 * shared rules, such as ids, positive amounts, list length and the resources at both ends, to one
 * TaskShape per forest. Separate tests then pin the Regular amounts and texts, the tasks in the
 * middle of other lists, the answer to an unknown forest number, and the independence of repeated
 * calls.
 */
#include "content/TasksDefinition.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using Verdalune::Core::TasksDefinition;
using Verdalune::Model::TaskModel;
using R = Verdalune::Model::ForestResources;
using F = Verdalune::Model::ForestType;

// One row of expectations. Only the two ends of a list are named here, so tasks in between need
// checks of their own further down.
struct TaskShape {
    F forest;
    std::size_t count;
    R first;
    R last;
};

class TaskList : public testing::TestWithParam<TaskShape> {};

TEST_P(TaskList, CountsFromOneInListOrder) {
    const TaskShape& c = GetParam();
    const std::vector<TaskModel> tasks = TasksDefinition::PrepareTasks(c.forest);
    // Fatal, since front() and back() on an empty list would be undefined.
    ASSERT_EQ(tasks.size(), c.count);
    EXPECT_EQ(tasks.front().resource, c.first);
    EXPECT_EQ(tasks.back().resource, c.last);
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        // Ids run without gaps from 1, so the task with id 3 is always tasks[2]. The tests below
        // rely on this when they index the list.
        EXPECT_EQ(tasks[i].id, static_cast<int>(i) + 1);
        EXPECT_NE(tasks[i].id, INT_MAX);
        EXPECT_GT(tasks[i].amount, 0.0);
        EXPECT_NE(tasks[i].resource, R::None);
    }
    // Regular is left out because its amounts vary, such as 5 for Root and 15 for the sixth task,
    // and two of its tasks have a description.
    if (c.forest != F::Regular) {
        // Away from the first forest every task wants one unit, but the Burning fire and the Lakes tritons.
        for (const TaskModel& t : tasks) {
            // Burning's first task therefore expects 10 Fire and the last Lakes task 2 Tritons,
            // while a task such as Dam expects 1.
            const double expected = t.resource == R::Fire ? 10.0 : t.resource == R::Tritons ? 2.0 : 1.0;
            EXPECT_EQ(t.amount, expected);
            EXPECT_TRUE(t.description.empty());
        }
    }
}

// A new forest needs a row here, or the shared rules are never run on it.
INSTANTIATE_TEST_SUITE_P(EveryForest, TaskList,
                         testing::Values(TaskShape{F::Regular, 11, R::Water, R::PlanterAnt},
                                         TaskShape{F::Burning, 4, R::Fire, R::FireGoddess},
                                         TaskShape{F::Storm, 3, R::Storm, R::MovingRoots},
                                         TaskShape{F::Mangroves, 2, R::Bark, R::PurifyingRoots},
                                         TaskShape{F::Silent, 4, R::Fox, R::SilentFog},
                                         TaskShape{F::Fairy, 3, R::Wisps, R::Portals},
                                         TaskShape{F::Lakes, 3, R::WoodenPipes, R::Tritons},
                                         TaskShape{F::Mountain, 4, R::Wisps, R::GiantsBlood}),
                         [](const testing::TestParamInfo<TaskShape>& info) {
                             // The forest name becomes the suffix of the test name. GoogleTest
                             // accepts only unique, non-empty suffixes made of letters and digits,
                             // so a forest name with a space would break this suite.
                             return std::string(
                                 Verdalune::Model::ForestTypeNames[static_cast<int>(info.param.forest)]);
                         });

TEST(TasksDefinition, FirstForestGuidesThroughItsEarlyGenerators) {
    const std::vector<TaskModel> tasks = TasksDefinition::PrepareTasks(F::Regular);
    ASSERT_EQ(tasks.size(), 11u);
    // Only the third and fifth tasks carry their own text; the panel writes the rest.
    for (const TaskModel& t : tasks) {
        // Ids 3 and 5 are the entries at index 2 and 4, whose texts are compared in full below.
        if (t.id != 3 && t.id != 5) {
            EXPECT_TRUE(t.description.empty()) << "task " << t.id;
        }
    }
    EXPECT_EQ(tasks[2].resource, R::Root);
    EXPECT_EQ(tasks[2].amount, 5.0);
    EXPECT_EQ(tasks[4].resource, R::Wisps);
    EXPECT_EQ(tasks[4].amount, 1.0);
    EXPECT_EQ(tasks[5].amount, 15.0);
    // The text repeats the amount as a literal 5, so changing the Root amount means changing the
    // description too.
    EXPECT_EQ(
        tasks[2].description,
        "Get another <size=100%><sprite=\"resources_icons\" name=\"Root_sicon\" color=#FFFFFF><size=100%> 5"
        " to unlock <size=100%><sprite=\"resources_icons\" name=\"Leaf_sicon\" color=#FFFFFF><size=100%> 1");
    EXPECT_EQ(
        tasks[4].description,
        "Collect <size=100%><sprite=\"resources_icons\" name=\"Wisps_sicon\" color=#FFFFFF><size=100%> 1"
        " (Build more elements to unlock it!)");
}

// Covers entries that TaskShape leaves unnamed. In a list of three, such as Storm, index 1 is the
// only one between the ends.
TEST(TasksDefinition, OtherForestsAskForTheirOwnSteps) {
    const std::vector<TaskModel> burning = TasksDefinition::PrepareTasks(F::Burning);
    EXPECT_EQ(burning[2].resource, R::EternalFlameBranch);
    const std::vector<TaskModel> mountain = TasksDefinition::PrepareTasks(F::Mountain);
    EXPECT_EQ(mountain[2].resource, R::Giant);
    const std::vector<TaskModel> storm = TasksDefinition::PrepareTasks(F::Storm);
    EXPECT_EQ(storm[1].resource, R::StormAbsorber);
    const std::vector<TaskModel> lakes = TasksDefinition::PrepareTasks(F::Lakes);
    EXPECT_EQ(lakes[1].resource, R::Dam);
    const std::vector<TaskModel> silent = TasksDefinition::PrepareTasks(F::Silent);
    EXPECT_EQ(silent[1].resource, R::Deer);
    EXPECT_EQ(silent[2].resource, R::DarkStone);
    const std::vector<TaskModel> fairy = TasksDefinition::PrepareTasks(F::Fairy);
    EXPECT_EQ(fairy[1].resource, R::FairyDeer);
    EXPECT_EQ(TasksDefinition::PrepareTasks(F::Burning)[1].resource, R::FireproofBark);
}

// An unknown number falls back to a full, usable list instead of an empty one. Whole vectors are
// compared, so length and order must match as well.
TEST(TasksDefinition, ANumberThatNamesNoForestGetsTheFirstForestsList) {
    EXPECT_EQ(TasksDefinition::PrepareTasks(static_cast<F>(8)), TasksDefinition::PrepareTasks(F::Regular));
    EXPECT_EQ(TasksDefinition::PrepareTasks(static_cast<F>(-3)), TasksDefinition::PrepareTasks(F::Regular));
}

// Edits a returned list and expects the next call to give the original 5 and text, which would
// fail if calls shared their storage.
TEST(TasksDefinition, EveryCallBuildsItsOwnList) {
    std::vector<TaskModel> first = TasksDefinition::PrepareTasks(F::Regular);
    first[2].description = "changed";
    first[0].amount = 99;
    const std::vector<TaskModel> second = TasksDefinition::PrepareTasks(F::Regular);
    EXPECT_EQ(second[0].amount, 5.0);
    EXPECT_NE(second[2].description, "changed");
}
