/*
 * Turns a forest type into a filled ForestModel from a table written as code. RowFor picks the
 * row, and GetForestModelFromType copies its factors into the model's arrays and moves its lists
 * across. GenerateForestsForReset draws numbers until it has enough different forests and builds
 * each through the same path, and the ForestModel function at the end forwards to it. Rows are
 * built anew on each call, so a caller may change its model without touching the table.
 */
#include "content/ForestDefinition.h"

#include "engine/core/Random.h"
#include "model/ResourceModel.h"
#include "model/TravelRequirement.h"

#include <algorithm>
#include <utility>

namespace Verdalune::Core {

namespace {

using Model::ForestModel;
using Model::ForestType;
using Model::ResourceModel;
using Model::TravelRequirement;
using R = Model::ForestResources;
using F = Model::ForestType;

// A row lists just the resources it changes; the others keep what a fresh modifier array holds.
struct Factor {
    R resource;
    float value;
};

// One table row.
struct Row {
    // Designated initializers must follow the declaration order, so a row may skip fields but not
    // reorder them. Moving a field here means moving it in the rows too.
    std::vector<Factor> income{};
    std::vector<Factor> cost{};
    std::vector<ResourceModel> healthTasks{};
    std::vector<TravelRequirement> travel{};
    // Points at a string literal, which outlives the row.
    const char* healthDescription = "";
    std::vector<int> stories{};
};

ResourceModel Need(R resource, double amount) {
    return ResourceModel(resource, amount);
}
TravelRequirement Travel(R resource, double amount) {
    return TravelRequirement(resource, amount);
}

// Each named forest but Regular returns from its own case. Regular breaks out to the shared return
// at the end, so a value without a case gets a complete row as well.
Row RowFor(ForestType type) {
    switch (type) {
    case F::Burning:
        return {.income = {{R::Water, 0.7f}, {R::Fire, 0.8f}, {R::Movement, 0.8f}},
                .cost = {{R::Sapling, 0.8f}, {R::Cone, 0.8f}},
                .healthTasks = {Need(R::FireSquirrel, 5), Need(R::FireBranch, 1000), Need(R::Fire, 1000000)},
                .travel = {Travel(R::FireGoddess, 1), Travel(R::Oak, 30), Travel(R::Energy, 10000000)},
                .healthDescription = "Create Branch of Eternal Fire as a gift for Fire Goddess. "
                                     "Without it, she won't come to our forest.",
                .stories = {4}};
    case F::Storm:
        return {.income = {{R::Energy, 0.8f}, {R::Water, 1.2f}},
                .cost = {{R::DeepRoots, 1.2f}, {R::ResistantLeafs, 1.2f}},
                .healthTasks = {Need(R::ResistantLeafs, 30), Need(R::StrengthenedBark, 40),
                                Need(R::DeepRoots, 50)},
                .travel = {Travel(R::Storm, 100)},
                .healthDescription = "The only way to save the forest is to sacrifice myself. "
                                     "Gather proper amount of improvements to reduce damages.",
                .stories = {5, 6}};
    case F::Mangroves:
        return {.income = {{R::Water, 1.5f}, {R::Energy, 1.1f}, {R::Seed, 1.2f}},
                .cost = {{R::Root, 1.1f}, {R::Branch, 1.2f}, {R::Wisps, 0.9f}},
                .healthTasks = {Need(R::ClearWater, 35000), Need(R::FreshAir, 2000)},
                .travel = {Travel(R::FragrantHerbs, 5), Travel(R::PurifyingRoots, 45), Travel(R::Grass, 15),
                           Travel(R::Acorn, 2500)},
                .healthDescription = "Clean the water and refresh the air in the forest.",
                .stories = {4}};
    case F::Silent:
        return {.income = {{R::Energy, 1.2f}, {R::Resin, 0.8f}},
                .cost = {{R::Sapling, 1.5f}, {R::Fox, 1.2f}, {R::Deer, 1.3f}},
                .healthTasks = {Need(R::Sapling, 10), Need(R::Oak, 5), Need(R::Fox, 15)},
                .travel = {Travel(R::SilentFog, 1), Travel(R::Fox, 20), Travel(R::Deer, 15),
                           Travel(R::Wisps, 4000)},
                .healthDescription =
                    "Find a solution for keeping down the noises which destroy ancient trees.",
                .stories = {4}};
    case F::Fairy:
        return {.income = {{R::Water, 1.2f}, {R::ForestEssence, 1.5f}, {R::Resin, 0.9f}},
                .cost = {{R::Wolf, 1.1f}, {R::FairyDeer, 1.2f}, {R::Branch, 1.1f}, {R::Bark, 0.9f}},
                .healthTasks = {Need(R::FairyPowder, 50), Need(R::Portals, 10), Need(R::Wolf, 10),
                                Need(R::FairyDeer, 10)},
                .travel = {Travel(R::Oak, 10), Travel(R::Stone, 5), Travel(R::Sapling, 150)},
                .healthDescription = "Gather enough fairy powder to heal the forest.",
                .stories = {5}};
    case F::Lakes:
        return {.income = {{R::Movement, 0.7f}, {R::Water, 1.2f}, {R::ForestEssence, 1.3f}},
                .cost = {{R::RootCore, 1.2f}, {R::WoodenPipes, 1.4f}, {R::Tritons, 1.1f}},
                .healthTasks = {Need(R::Tritons, 15), Need(R::Dam, 8), Need(R::FloodWater, 5000)},
                .travel = {Travel(R::Oak, 20), Travel(R::Algaes, 10000), Travel(R::WoodenPipes, 25)},
                .healthDescription = "Find a compromise to spare some territory for Tritons "
                                     "and save the forest from the flood.",
                .stories = {6}};
    case F::Mountain:
        return {.income = {{R::Movement, 0.5f}, {R::Resin, 1.2f}, {R::ForestEssence, 1.3f}},
                .cost = {{R::Leaf, 0.9f}, {R::Mole, 1.1f}, {R::RootCore, 0.7f}},
                .healthTasks = {Need(R::Mole, 10), Need(R::MountainGoat, 5), Need(R::Rocks, 15000)},
                .travel = {Travel(R::GiantsBlood, 1000), Travel(R::Herbs, 20), Travel(R::Pine, 5)},
                .healthDescription = "Find a way to get to giant, so his blood will strenghten forest again.",
                .stories = {4}};
    case F::Regular:
        break;
    }
    // Regular, and any number that names no forest.
    return {.income = {},
            .cost = {},
            .healthTasks = {Need(R::ForestPatch, 5), Need(R::Sapling, 500), Need(R::Boar, 20)},
            .travel = {Travel(R::ForestPatch, 10), Travel(R::Acorn, 3000), Travel(R::Oak, 25),
                       Travel(R::Boar, 100)},
            .healthDescription = "You'll never be able to reach catastrophy center with forest this weak. "
                                 "Improve it's state to discover what happened here",
            .stories = {14, 15, 16}};
}

} // namespace

// For Burning, IncomeModifier gets Water 0.7, Fire 0.8 and Movement 0.8, CostModifier gets Sapling
// 0.8 and Cone 0.8, and the model takes over three health tasks, three travel requirements and
// story 4.
ForestModel ForestDefinition::GetForestModelFromType(ForestType type) {
    Row row = RowFor(type);
    ForestModel model;
    // Both arrays are reset before the factors go in, so a resource the row doesn't name has the
    // array's initial value.
    model.IncomeModifier = Utils::EnumArray<float, R>();
    model.CostModifier = Utils::EnumArray<float, R>();
    model.Type = type;
    model.DiscoveryCost = DiscoveryCost;
    // Plain assignment: if a row named a resource twice, the later factor would win.
    for (const Factor& f : row.income)
        model.IncomeModifier[f.resource] = f.value;
    for (const Factor& f : row.cost)
        model.CostModifier[f.resource] = f.value;
    // The row is a local of this call, so its lists can be moved out instead of copied.
    model.ForestHealthTasks = std::move(row.healthTasks);
    model.TravelRequirement = std::move(row.travel);
    model.ForestHealthDescription = row.healthDescription;
    model.storiesUnlockedByFH = std::move(row.stories);
    return model;
}

// The number is cast without a range check; RowFor's final return covers values that match no
// case.
ForestModel ForestDefinition::GetForestModelFromType(int type) {
    return GetForestModelFromType(static_cast<ForestType>(type));
}

// Draws and retries instead of shuffling. Draws of 4, 4, 1 and 6 give forests 4, 1 and 6: the
// second 4 is skipped and doesn't count.
std::vector<ForestModel> ForestDefinition::GenerateForestsForReset() {
    std::vector<ForestModel> forests;
    std::vector<int> drawn;
    // Ends only when enough different numbers have come up, so ResetForestCount must not exceed
    // the number of values Range can return.
    while (static_cast<int>(forests.size()) < ResetForestCount) {
        const int n = Engine::Random::Range(0, Model::ForestTypeCount);
        // Compares the drawn numbers, which saves building a model just to reject it.
        if (std::find(drawn.begin(), drawn.end(), n) != drawn.end()) continue;
        drawn.push_back(n);
        forests.push_back(GetForestModelFromType(n));
    }
    return forests;
}

} // namespace Verdalune::Core

// The record's own entry point draws from this table.
std::vector<Verdalune::Model::ForestModel> Verdalune::Model::ForestModel::GenerateForestsForReset() {
    // Keeps one drawing routine for both entry points, so their rules can't drift apart.
    return Core::ForestDefinition::GenerateForestsForReset();
}
