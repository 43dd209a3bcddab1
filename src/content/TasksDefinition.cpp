/*
 * Turns a short list of resource goals for one forest into numbered task objects. GoalsFor chooses
 * the list, and PrepareTasks derives each id from the goal's position, so a goal inserted in the
 * middle renumbers all those after it. Burning's four goals, for example, become tasks 1 to 4.
 */
#include "content/TasksDefinition.h"

#include "model/ResourceTools.h"

#include <string>
#include <utility>

namespace Verdalune::Core {

namespace {

using Model::TaskModel;
using R = Model::ForestResources;
using F = Model::ForestType;

// A row may stop after the amount; its description is then an empty string.
struct Goal {
    R resource;
    double amount;
    std::string description{};
};

// Icons in task texts are drawn at full size, white, with a blank before the count.
std::string Icon(R resource, double amount) {
    return Utils::ResourceTools::IconAmountFormatted(resource, amount, 100.0f, 100.0f, "#FFFFFF", " ");
}

std::vector<Goal> GoalsFor(F forest) {
    switch (forest) {
    case F::Burning:
        return {{R::Fire, 10}, {R::FireproofBark, 1}, {R::EternalFlameBranch, 1}, {R::FireGoddess, 1}};
    case F::Storm:
        return {{R::Storm, 1}, {R::StormAbsorber, 1}, {R::MovingRoots, 1}};
    case F::Mangroves:
        return {{R::Bark, 1}, {R::PurifyingRoots, 1}};
    case F::Silent:
        return {{R::Fox, 1}, {R::Deer, 1}, {R::DarkStone, 1}, {R::SilentFog, 1}};
    case F::Fairy:
        return {{R::Wisps, 1}, {R::FairyDeer, 1}, {R::Portals, 1}};
    case F::Lakes:
        return {{R::WoodenPipes, 1}, {R::Dam, 1}, {R::Tritons, 2}};
    case F::Mountain:
        return {{R::Wisps, 1}, {R::Mole, 1}, {R::Giant, 1}, {R::GiantsBlood, 1}};
    // Leaves the switch instead of returning, so Regular shares the list below with numbers that
    // match no case.
    case F::Regular:
        break;
    }
    // Regular, and any number that names no forest.
    return {
        {R::Water, 5},
        {R::Root, 10},
        {R::Root, 5, "Get another " + Icon(R::Root, 5) + " to unlock " + Icon(R::Leaf, 1)},
        {R::Leaf, 10},
        {R::Wisps, 1, "Collect " + Icon(R::Wisps, 1) + " (Build more elements to unlock it!)"},
        {R::Wisps, 15},
        {R::Ants, 50},
        {R::Fruit, 1},
        {R::MovingRoots, 6},
        {R::Sapling, 1},
        {R::PlanterAnt, 1},
    };
}

} // namespace

std::vector<TaskModel> TasksDefinition::PrepareTasks(F forestType) {
    std::vector<Goal> goals = GoalsFor(forestType);
    std::vector<TaskModel> tasks;
    tasks.reserve(goals.size());
    // Restarts at 1 on every call, so an id identifies a task only together with its forest.
    int id = 1;
    for (Goal& goal : goals) {
        TaskModel task;
        task.id = id++;
        task.resource = goal.resource;
        task.amount = goal.amount;
        // The goals are a local list that is not read again, so the text can be moved out.
        task.description = std::move(goal.description);
        tasks.push_back(std::move(task));
    }
    return tasks;
}

} // namespace Verdalune::Core
