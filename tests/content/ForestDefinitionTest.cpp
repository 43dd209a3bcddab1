/*
 * Pins down the content of each forest and the offer of forests made at a reset. A parameterised
 * test compares one built model per forest with a written row, using small helpers that turn the
 * model's containers into lists that are easy to write and compare. The other tests cover numbers
 * outside the forest range, independence of the built models, and the random offer. The random
 * tests seed the shared generator themselves just before each sequence they compare, because every
 * draw moves its state.
 */
#include "content/ForestDefinition.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

using Verdalune::Core::ForestDefinition;
using Verdalune::Model::ForestModel;
using Verdalune::Model::ResourceModel;
using Verdalune::Model::TravelRequirement;
using R = Verdalune::Model::ForestResources;
using F = Verdalune::Model::ForestType;

namespace {

using Factors = std::vector<std::pair<R, float>>;

// The slots that hold a factor, in resource order.
Factors SetSlots(const Verdalune::Utils::EnumArray<float, R>& modifiers) {
    // A slot of 0 counts as holding no factor, so the result lists only what a forest changes.
    // Walking the slots by number fixes the order: for Burning's income it yields Water, Fire and
    // Movement in enum order, however the row lists them.
    Factors out;
    for (int i = 0; i < Verdalune::Model::ForestResourcesCount; ++i)
        if (modifiers[static_cast<R>(i)] != 0.0f)
            out.emplace_back(static_cast<R>(i), modifiers[static_cast<R>(i)]);
    return out;
}

// Puts a written row into the enum order SetSlots produces, so rows may list factors in any order.
// It sorts its own copy, leaving the test parameter as it was.
Factors Sorted(Factors f) {
    std::sort(f.begin(), f.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return f;
}

// Keeps resource and amount and drops the Bought flag, so rows can be plain pairs. The table test
// checks that flag separately. The order of the requirements is kept and therefore compared.
std::vector<std::pair<R, double>> Travel(const ForestModel& m) {
    std::vector<std::pair<R, double>> out;
    for (const TravelRequirement& t : m.TravelRequirement)
        out.emplace_back(t.ResourceNeeded, t.AmountNeeded);
    return out;
}

} // namespace

// Expected content of one forest. An empty income or cost list states that no factor is set; it
// does not mean the check is skipped.
struct ForestRow {
    F forest;
    Factors income;
    Factors cost;
    std::vector<ResourceModel> health;
    std::vector<std::pair<R, double>> travel;
    std::vector<int> stories;
    std::string text;
};

class ForestTable : public testing::TestWithParam<ForestRow> {};

TEST_P(ForestTable, BuildsTheForestsRow) {
    const ForestRow& row = GetParam();
    const ForestModel m = ForestDefinition::GetForestModelFromType(row.forest);
    EXPECT_EQ(m.Type, row.forest);
    EXPECT_EQ(m.DiscoveryCost, 8000.0);
    // Factors are compared without regard to written order, but health tasks, travel and stories
    // below must match in order as well. The factors are compared exactly, which works because
    // both sides hold float values: 0.7f equals 0.7f, while the double 0.7 would not.
    EXPECT_EQ(SetSlots(m.IncomeModifier), Sorted(row.income));
    EXPECT_EQ(SetSlots(m.CostModifier), Sorted(row.cost));
    EXPECT_EQ(m.ForestHealthTasks, row.health);
    EXPECT_EQ(Travel(m), row.travel);
    // A newly built model must start with no travel requirement paid.
    for (const TravelRequirement& t : m.TravelRequirement)
        EXPECT_FALSE(t.Bought);
    EXPECT_EQ(m.storiesUnlockedByFH, row.stories);
    EXPECT_EQ(m.ForestHealthDescription, row.text);
}

INSTANTIATE_TEST_SUITE_P(
    EveryForest, ForestTable,
    testing::Values(
        ForestRow{
            F::Regular,
            {},
            {},
            {{R::ForestPatch, 5}, {R::Sapling, 500}, {R::Boar, 20}},
            {{R::ForestPatch, 10}, {R::Acorn, 3000}, {R::Oak, 25}, {R::Boar, 100}},
            {14, 15, 16},
            "You'll never be able to reach catastrophy center with forest this weak. Improve it's state to "
            "discover what happened here"},
        ForestRow{F::Burning,
                  {{R::Water, 0.7f}, {R::Fire, 0.8f}, {R::Movement, 0.8f}},
                  {{R::Sapling, 0.8f}, {R::Cone, 0.8f}},
                  {{R::FireSquirrel, 5}, {R::FireBranch, 1000}, {R::Fire, 1000000}},
                  {{R::FireGoddess, 1}, {R::Oak, 30}, {R::Energy, 10000000}},
                  {4},
                  "Create Branch of Eternal Fire as a gift for Fire Goddess. Without it, she won't come to "
                  "our forest."},
        ForestRow{
            F::Storm,
            {{R::Energy, 0.8f}, {R::Water, 1.2f}},
            {{R::DeepRoots, 1.2f}, {R::ResistantLeafs, 1.2f}},
            {{R::ResistantLeafs, 30}, {R::StrengthenedBark, 40}, {R::DeepRoots, 50}},
            {{R::Storm, 100}},
            {5, 6},
            "The only way to save the forest is to sacrifice myself. Gather proper amount of improvements to "
            "reduce damages."},
        ForestRow{F::Mangroves,
                  {{R::Water, 1.5f}, {R::Energy, 1.1f}, {R::Seed, 1.2f}},
                  {{R::Root, 1.1f}, {R::Branch, 1.2f}, {R::Wisps, 0.9f}},
                  {{R::ClearWater, 35000}, {R::FreshAir, 2000}},
                  {{R::FragrantHerbs, 5}, {R::PurifyingRoots, 45}, {R::Grass, 15}, {R::Acorn, 2500}},
                  {4},
                  "Clean the water and refresh the air in the forest."},
        ForestRow{F::Silent,
                  {{R::Energy, 1.2f}, {R::Resin, 0.8f}},
                  {{R::Sapling, 1.5f}, {R::Fox, 1.2f}, {R::Deer, 1.3f}},
                  {{R::Sapling, 10}, {R::Oak, 5}, {R::Fox, 15}},
                  {{R::SilentFog, 1}, {R::Fox, 20}, {R::Deer, 15}, {R::Wisps, 4000}},
                  {4},
                  "Find a solution for keeping down the noises which destroy ancient trees."},
        ForestRow{F::Fairy,
                  {{R::Water, 1.2f}, {R::ForestEssence, 1.5f}, {R::Resin, 0.9f}},
                  {{R::Wolf, 1.1f}, {R::FairyDeer, 1.2f}, {R::Branch, 1.1f}, {R::Bark, 0.9f}},
                  {{R::FairyPowder, 50}, {R::Portals, 10}, {R::Wolf, 10}, {R::FairyDeer, 10}},
                  {{R::Oak, 10}, {R::Stone, 5}, {R::Sapling, 150}},
                  {5},
                  "Gather enough fairy powder to heal the forest."},
        ForestRow{
            F::Lakes,
            {{R::Movement, 0.7f}, {R::Water, 1.2f}, {R::ForestEssence, 1.3f}},
            {{R::RootCore, 1.2f}, {R::WoodenPipes, 1.4f}, {R::Tritons, 1.1f}},
            {{R::Tritons, 15}, {R::Dam, 8}, {R::FloodWater, 5000}},
            {{R::Oak, 20}, {R::Algaes, 10000}, {R::WoodenPipes, 25}},
            {6},
            "Find a compromise to spare some territory for Tritons and save the forest from the flood."},
        ForestRow{F::Mountain,
                  {{R::Movement, 0.5f}, {R::Resin, 1.2f}, {R::ForestEssence, 1.3f}},
                  {{R::Leaf, 0.9f}, {R::Mole, 1.1f}, {R::RootCore, 0.7f}},
                  {{R::Mole, 10}, {R::MountainGoat, 5}, {R::Rocks, 15000}},
                  {{R::GiantsBlood, 1000}, {R::Herbs, 20}, {R::Pine, 5}},
                  {4},
                  "Find a way to get to giant, so his blood will strenghten forest again."}),
    [](const testing::TestParamInfo<ForestRow>& info) {
        // The forest's name becomes part of the test name, so it must be unique among the rows and
        // made of characters that GoogleTest accepts in names. The enum value serves as the index
        // into the name table.
        return std::string(Verdalune::Model::ForestTypeNames[static_cast<int>(info.param.forest)]);
    });

TEST(ForestDefinition, ANumberThatNamesNoForestGetsRegularContentButKeepsItsType) {
    const ForestModel regular = ForestDefinition::GetForestModelFromType(F::Regular);
    // The eight forests are numbered 0 to 7, so these are the first number past the end, one below
    // the start and one far outside. The model keeps the number as its type, so code that reads
    // Type can still meet a value that names no forest.
    for (int n : {8, -1, 1000}) {
        const ForestModel m = ForestDefinition::GetForestModelFromType(n);
        EXPECT_EQ(static_cast<int>(m.Type), n);
        EXPECT_EQ(m.TravelRequirement, regular.TravelRequirement);
        EXPECT_EQ(m.ForestHealthTasks, regular.ForestHealthTasks);
        EXPECT_EQ(m.ForestHealthDescription, regular.ForestHealthDescription);
        EXPECT_EQ(m.storiesUnlockedByFH, regular.storiesUnlockedByFH);
        EXPECT_EQ(m.DiscoveryCost, 8000.0);
    }
    // A number inside the range selects that forest's own content: 6 is Lakes.
    EXPECT_EQ(ForestDefinition::GetForestModelFromType(6).ForestHealthDescription,
              ForestDefinition::GetForestModelFromType(F::Lakes).ForestHealthDescription);
}

TEST(ForestDefinition, EveryCallBuildsItsOwnModel) {
    ForestModel first = ForestDefinition::GetForestModelFromType(F::Silent);
    // Changes a flag inside a list element, a factor slot and the length of a list. If two calls
    // shared any of these, the second model would show the change.
    first.TravelRequirement[0].Bought = true;
    first.IncomeModifier[R::Energy] = 9.0f;
    first.ForestHealthTasks.clear();
    const ForestModel second = ForestDefinition::GetForestModelFromType(F::Silent);
    EXPECT_FALSE(second.TravelRequirement[0].Bought);
    EXPECT_EQ(second.IncomeModifier[R::Energy], 1.2f);
    EXPECT_EQ(second.ForestHealthTasks.size(), 3u);
}

TEST(ForestDefinition, ResetOffersThreeDifferentForestsInDrawOrder) {
    std::set<F> seen;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        // Same seed, same draws: the offer is made first, then the generator is set back so that
        // the loop below meets the identical sequence.
        Verdalune::Engine::Random::InitState(seed);
        const std::vector<ForestModel> offer = ForestDefinition::GenerateForestsForReset();

        // Replay the same draws: repeats are drawn again, the rest kept in order.
        Verdalune::Engine::Random::InitState(seed);
        // Draws of 3, 3, 5, 3, 0 give the offer 3, 5, 0. The replay holds only while the offer
        // uses one Range(0, 8) call per attempt and nothing else from the generator; an extra
        // draw, or a shuffle in its place, would break the match even if the three forests still
        // differed.
        std::vector<F> expected;
        while (expected.size() < 3) {
            const F f = static_cast<F>(Verdalune::Engine::Random::Range(0, 8));
            if (std::find(expected.begin(), expected.end(), f) == expected.end()) expected.push_back(f);
        }

        // Stops the test here on a wrong size, before the types are gathered and compared.
        ASSERT_EQ(offer.size(), 3u);
        std::vector<F> types;
        for (const ForestModel& m : offer) {
            types.push_back(m.Type);
            seen.insert(m.Type);
            EXPECT_EQ(m.ForestHealthDescription,
                      ForestDefinition::GetForestModelFromType(m.Type).ForestHealthDescription);
        }
        EXPECT_EQ(types, expected) << "seed " << seed;
    }
    // Any forest can be offered, the one just played included.
    EXPECT_EQ(seen.size(), 8u);
}

TEST(ForestDefinition, TheRecordDrawsItsResetOfferFromThisTable) {
    // Seeding before each call makes the two offers comparable. Without the second seeding the
    // table would continue from where the record's draws ended and normally offer other forests.
    Verdalune::Engine::Random::InitState(7);
    const std::vector<ForestModel> viaRecord = ForestModel::GenerateForestsForReset();
    Verdalune::Engine::Random::InitState(7);
    const std::vector<ForestModel> viaTable = ForestDefinition::GenerateForestsForReset();
    ASSERT_EQ(viaRecord.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(viaRecord[i].Type, viaTable[i].Type);
        EXPECT_EQ(viaRecord[i].TravelRequirement, viaTable[i].TravelRequirement);
    }
}
