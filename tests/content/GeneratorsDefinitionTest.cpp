/*
 * Checks the generator catalogue against literal expected values: which entries a forest's list
 * holds and in what order, which of them run there, and their prices, profits, limits, unlock
 * rules and texts. The tests build a list with PrepareGenerators, look entries up by resource
 * through Find or by index, and compare them field by field. The tests share only constant tables,
 * so they can run in any order. A deliberate balance or text change in the catalogue has to be
 * repeated in the expected tables here. Some tests sweep AllForests for rules that hold
 * everywhere, while others pin single numbers.
 */
#include "content/GeneratorsDefinition.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

using Verdalune::Core::GeneratorsDefinition;
using Verdalune::Model::Category;
using Verdalune::Model::Generator;
using Verdalune::Model::GeneratorState;
using R = Verdalune::Model::ForestResources;
using F = Verdalune::Model::ForestType;

namespace {

// The sweeping tests loop over this list, so a forest left out of it is silently skipped by them.
const std::vector<F> AllForests = {F::Regular, F::Burning, F::Storm, F::Mangroves,
                                   F::Silent,  F::Fairy,   F::Lakes, F::Mountain};

// The result points into the caller's list, so that list must outlive the pointer and must not be
// resized while it is used. A missing resource gives null, and with duplicates the first match
// wins.
const Generator* Find(const std::vector<Generator>& list, R resource) {
    auto it =
        std::find_if(list.begin(), list.end(), [&](const Generator& g) { return g.Resource == resource; });
    // The dereference and address-of turn the iterator into a plain pointer; end() must not be
    // dereferenced, so it is turned into null first.
    return it == list.end() ? nullptr : &*it;
}

// Keeps list order and duplicates, so comparing the result with an expected vector pins positions
// as well as membership.
std::vector<R> Resources(const std::vector<Generator>& list) {
    std::vector<R> out;
    out.reserve(list.size());
    for (const Generator& g : list)
        out.push_back(g.Resource);
    return out;
}

// The enum value is used directly as an index into the names table, so only values that have a
// name may be passed.
std::string Name(F f) {
    return std::string(Verdalune::Model::ForestTypeNames[static_cast<int>(f)]);
}

} // namespace

// One expected row for a forest. An entry can be listed without running, so the two counts are
// kept apart: Burning lists 24 entries but only 14 of them work there.
struct ForestShape {
    F forest;
    std::size_t total;
    std::size_t running;
    // Compared as a vector, so the resources must stand in list order. For Storm that is Water at
    // the front, then IonisedAir from the appended entries.
    std::vector<R> unlockedAtStart;
};

// The fixture adds no members; it only carries the ForestShape that GetParam returns.
class GeneratorListShape : public testing::TestWithParam<ForestShape> {};

// Runs once for each ForestShape given in the instantiation below, and each run builds its own
// list.
TEST_P(GeneratorListShape, HasItsSizeRunningCountAndStartingUnlocks) {
    const ForestShape& c = GetParam();
    const std::vector<Generator> list = GeneratorsDefinition::PrepareGenerators(c.forest);
    EXPECT_EQ(list.size(), c.total);
    // std::count_if returns a signed count, so the expected unsigned value is cast to avoid a
    // comparison of mixed signs.
    EXPECT_EQ(
        std::count_if(list.begin(), list.end(), [&](const Generator& g) { return g.WorksIn(c.forest); }),
        static_cast<long>(c.running));
    // Gathers the entries that are open without any rule being met. An additional unlocked entry
    // fails the comparison just as a missing one does.
    std::vector<R> unlocked;
    for (const Generator& g : list)
        if (g.Unlocked) unlocked.push_back(g.Resource);
    EXPECT_EQ(unlocked, c.unlockedAtStart);
    // This has to be an ASSERT, because calling front() on an empty vector on the next line is
    // undefined behaviour.
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front().Resource, R::Water);

    // Untouched state of a fresh catalogue entry.
    for (const Generator& g : list) {
        // Adds the resource's name to a failure inside the loop; without it the message would not
        // tell which entry was wrong.
        SCOPED_TRACE(Verdalune::Model::ForestResourcesNames[static_cast<int>(g.Resource)]);
        EXPECT_EQ(g.State, GeneratorState::New);
        // Exact float comparison is fine here, since zero is exactly representable and the entry
        // has only just been built.
        EXPECT_EQ(g.TimerCurrent, 0.0f);
        EXPECT_EQ(g.IdleTime, 0.0f);
        EXPECT_EQ(g.AutoGenerationTime, 0.0f);
        // The timer length is a catalogue value rather than progress, so unlike the fields above
        // it must already be above zero.
        EXPECT_GT(g.TimerInSeconds, 0.0f);
        EXPECT_FALSE(g.Profits.empty());
        EXPECT_FALSE(g.Description.empty());
        // A catalogue entry must have a real category, and Dangers is ruled out as well as None.
        EXPECT_NE(g.Category, Category::None);
        EXPECT_NE(g.Category, Category::Dangers);
    }
}

// The totals are the 19 base entries plus those appended, while replaced entries add nothing.
// Mountain has six entries of its own, but its Sapling takes the base one's place, so 19 + 5 = 24.
// The lambda names each case after its forest; GoogleTest needs these names to be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryForest, GeneratorListShape,
    testing::Values(ForestShape{F::Regular, 19, 19, {R::Water}},
                    ForestShape{F::Burning, 24, 14, {R::Water, R::Fire}},
                    ForestShape{F::Silent, 23, 17, {R::Water}}, ForestShape{F::Fairy, 23, 17, {R::Water}},
                    ForestShape{F::Mangroves, 22, 16, {R::Water}},
                    ForestShape{F::Mountain, 24, 17, {R::Water}}, ForestShape{F::Lakes, 25, 19, {R::Water}},
                    ForestShape{F::Storm, 25, 19, {R::Water, R::IonisedAir}}),
    [](const testing::TestParamInfo<ForestShape>& info) { return Name(info.param.forest); });

namespace {

// Each forest's list: the base list with the forest's replacements in their
// places, then its other entries in order.
const std::vector<R> BaseOrder = {
    R::Water, R::Root,       R::Leaf,        R::Branch,      R::Bark,          R::Wisps,   R::RootCore,
    R::Ants,  R::Fruit,      R::MovingRoots, R::FruitBranch, R::Cone,          R::Sapling, R::Oak,
    R::Boar,  R::PlanterAnt, R::ForestPatch, R::BoarDen,     R::ResetKnowledge};

// Works on a copy, so BaseOrder stays unchanged for the next call. Replaced entries are not passed
// in, because they keep the resource of the entry they replace and so leave the order as it is.
std::vector<R> BaseThen(std::vector<R> appended) {
    std::vector<R> order = BaseOrder;
    order.insert(order.end(), appended.begin(), appended.end());
    return order;
}

} // namespace

// Order is checked first by resource alone. That cannot tell a replacement from the base entry
// with the same resource, so the second half looks at the replaced places in detail.
TEST(GeneratorsDefinition, EachForestListIsTheBaseListWithItsOwnEntriesInPlaceOrAppended) {
    const std::vector<std::pair<F, std::vector<R>>> orders = {
        {F::Regular, BaseOrder},
        {F::Burning, BaseThen({R::Fire, R::FireBranch, R::FireproofBark, R::FireSquirrel, R::FireGoddess})},
        {F::Silent, BaseThen({R::Fox, R::Deer, R::DarkStone, R::SilentFog})},
        {F::Fairy, BaseThen({R::FairyDeer, R::Wolf, R::Stone, R::Portals})},
        {F::Mangroves, BaseThen({R::PurifyingRoots, R::Grass, R::FragrantHerbs})},
        {F::Mountain, BaseThen({R::Pine, R::Mole, R::MountainGoat, R::Herbs, R::GiantsWound})},
        {F::Lakes,
         BaseThen({R::WoodenPipes, R::Algaes, R::AlgaeAgglomeration, R::Stone, R::Dam, R::Tritons})},
        {F::Storm, BaseThen({R::IonisedAir, R::Storm, R::StormAbsorber, R::StrengthenedBark, R::DeepRoots,
                             R::ResistantLeafs})},
    };
    // EXPECT rather than ASSERT lets the loop go on, so one run reports each forest whose order is
    // wrong.
    for (const auto& [forest, order] : orders)
        EXPECT_EQ(Resources(GeneratorsDefinition::PrepareGenerators(forest)), order) << Name(forest);

    // Where a forest replaces a base entry, its own entry stands in that place
    // (the base entries have other forests, or another text).
    struct Replaced {
        F forest;
        // Zero-based index in the prepared list, which equals the index in BaseOrder: Cone is at
        // 11 and Sapling at 12.
        std::size_t at;
        R resource;
        // nullopt expects no forest list at all, which is different from an empty list.
        std::optional<std::vector<F>> requiredForest;
        std::string description;
        // Tells only whether the entry has unlock rules; their targets and thresholds are checked
        // in other tests.
        bool unlocks;
    };
    // Burning's Cone, Mountain's Sapling and Lakes' Bark have the same text as in the Regular
    // forest. For them it is the required forest, not the description, that shows the replacement
    // took place.
    const std::vector<Replaced> replaced = {
        {F::Burning, 0, R::Water, std::nullopt, "Forest may be eternally burning but it still needs water", true},
        {F::Burning, 1, R::Root, std::vector<F>{F::Burning},
         "Forest may be burning, but roots work the same", false},
        {F::Burning, 11, R::Cone, std::vector<F>{F::Burning}, "Cone can accumulate seeds for you", false},
        {F::Mountain, 12, R::Sapling, std::vector<F>{F::Mountain}, "Start giving life, plant a sapling", true},
        {F::Lakes, 4, R::Bark, std::vector<F>{F::Lakes},
         "Outer shell, the only thing between you and the harsh world", true},
    };
    for (const Replaced& r : replaced) {
        SCOPED_TRACE(Name(r.forest));
        const std::vector<Generator> list = GeneratorsDefinition::PrepareGenerators(r.forest);
        // Guards the index on the next line. Being an ASSERT, a failure ends the whole test,
        // including the rows still to come.
        ASSERT_LT(r.at, list.size());
        const Generator& g = list[r.at];
        EXPECT_EQ(g.Resource, r.resource);
        EXPECT_EQ(g.RequiredForest, r.requiredForest);
        EXPECT_EQ(g.Description, r.description);
        EXPECT_EQ(g.Unlocks.has_value(), r.unlocks);
    }
    // Regular has no entries of its own, which is why its expected order above is plain BaseOrder.
    EXPECT_TRUE(GeneratorsDefinition::ForestGenerators(F::Regular).empty());
}

TEST(GeneratorsDefinition, MountainEntriesWorkInMountainOnly) {
    const std::vector<Generator> own = GeneratorsDefinition::ForestGenerators(F::Mountain);
    // ForestGenerators returns the forest's own entries before merging, so Sapling comes first
    // here although it sits at index 12 of the prepared list.
    EXPECT_EQ(Resources(own),
              (std::vector<R>{R::Sapling, R::Pine, R::Mole, R::MountainGoat, R::Herbs, R::GiantsWound}));
    // The optional is compared with a plain vector, so an entry without a forest list fails too.
    for (const Generator& g : own)
        EXPECT_EQ(g.RequiredForest, std::vector<F>{F::Mountain});

    // Kept in a named variable because the pointers found below refer to its elements.
    const std::vector<Generator> merged = GeneratorsDefinition::PrepareGenerators(F::Mountain);
    const Generator* sapling = Find(merged, R::Sapling);
    ASSERT_NE(sapling, nullptr);
    EXPECT_EQ(sapling->TimerInSeconds, 7.5f);
    ASSERT_TRUE(sapling->Unlocks.has_value());
    // at(0) throws on an empty rule list, which GoogleTest reports as a failure, where operator[]
    // would read out of bounds.
    EXPECT_EQ(sapling->Unlocks->at(0).UnlockedGenerator, R::Pine);
    const Generator* oak = Find(merged, R::Oak);
    ASSERT_NE(oak, nullptr);
    // Merging never removes a base entry, so Oak is still listed in Mountain; it is WorksIn that
    // keeps it idle there.
    EXPECT_FALSE(oak->WorksIn(F::Mountain));
    const Generator* wound = Find(merged, R::GiantsWound);
    ASSERT_NE(wound, nullptr);
    EXPECT_EQ(wound->Profits,
              (std::vector<Verdalune::Model::ResourceModel>{{R::GiantsBlood, 0.5}, {R::ResetKnowledge, 1}}));
}

// Guards against rules that could never take effect: a rule must point to an entry that is in the
// same list, works in the same forest and starts locked.
TEST(GeneratorsDefinition, UnlockRulesOfRunningGeneratorsNameRunningGeneratorsOfTheSameForest) {
    for (F forest : AllForests) {
        SCOPED_TRACE(Name(forest));
        const std::vector<Generator> list = GeneratorsDefinition::PrepareGenerators(forest);
        for (const Generator& g : list) {
            // Idle entries are skipped because their rules may name generators that do not run in
            // this forest.
            if (!g.WorksIn(forest) || !g.Unlocks) continue;
            for (const Verdalune::UnlockModel& rule : *g.Unlocks) {
                const Generator* target = Find(list, rule.UnlockedGenerator);
                // Must be an ASSERT, since the target is dereferenced right after it. A missing
                // target therefore ends the sweep at the first one found.
                ASSERT_NE(target, nullptr);
                EXPECT_TRUE(target->WorksIn(forest));
                EXPECT_FALSE(target->Unlocked);
                ASSERT_TRUE(rule.Requirements.has_value());
                // Each rule waits for exactly one resource, which lets the threshold test below
                // read a single value per rule.
                EXPECT_EQ(rule.Requirements->Count(), 1u);
            }
        }
    }
}

TEST(GeneratorsDefinition, UnlockRulesKeepTheirThresholds) {
    const auto lakes = GeneratorsDefinition::PrepareGenerators(F::Lakes);
    const Generator* bark = Find(lakes, R::Bark);
    ASSERT_NE(bark, nullptr);
    ASSERT_TRUE(bark->Unlocks.has_value());
    // Checked before the rules are indexed with operator[], which does no bounds check.
    ASSERT_EQ(bark->Unlocks->size(), 2u);
    EXPECT_EQ((*bark->Unlocks)[0].UnlockedGenerator, R::Wisps);
    // The default of 0 makes a rule that waits for another resource fail here, as 0 is not 5.
    EXPECT_EQ((*bark->Unlocks)[0].Requirements->GetOr(R::Bark, 0), 5.0);
    EXPECT_EQ((*bark->Unlocks)[1].UnlockedGenerator, R::WoodenPipes);
    EXPECT_EQ((*bark->Unlocks)[1].Requirements->GetOr(R::Bark, 0), 10.0);
    EXPECT_EQ(bark->Costs[1], Verdalune::Model::CostModel(R::Leaf, 4, 1.07f));

    const auto mountain = GeneratorsDefinition::PrepareGenerators(F::Mountain);
    const Generator* mole = Find(mountain, R::Mole);
    ASSERT_NE(mole, nullptr);
    EXPECT_EQ(mole->Unlocks->at(0).UnlockedGenerator, R::GiantsWound);
    // A rule need not wait for its own generator's resource: Mole opens GiantsWound once there is
    // 1 Giant.
    EXPECT_EQ(mole->Unlocks->at(0).Requirements->GetOr(R::Giant, 0), 1.0);

    const auto regular = GeneratorsDefinition::PrepareGenerators(F::Regular);
    EXPECT_EQ(Find(regular, R::Water)->Unlocks->at(0).Requirements->GetOr(R::Water, 0), 10.0);
    EXPECT_EQ(Find(regular, R::Branch)->Unlocks->at(0).Requirements->GetOr(R::Branch, 0), 15.0);
    // No rules is expressed as a missing list here, not as an empty one.
    EXPECT_FALSE(Find(regular, R::Wisps)->Unlocks.has_value());
}

TEST(GeneratorsDefinition, EveryPriceLineGrowsBy107PercentButTheSilentFox) {
    for (F forest : AllForests) {
        for (const Generator& g : GeneratorsDefinition::PrepareGenerators(forest)) {
            // The comparison is exact, so the f suffix matters: 1.07f and the double 1.07 are
            // different values.
            const float expected = g.Resource == R::Fox ? 1.0f : 1.07f;
            // A generator without costs passes this loop unchecked; the free clickers are covered
            // in the test of the rows below.
            for (const auto& cost : g.Costs) {
                EXPECT_EQ(cost.CostIncreaseMultiplier, expected) << Name(forest);
                EXPECT_GT(cost.BaseCost, 0.0);
            }
        }
    }
    const auto silent = GeneratorsDefinition::PrepareGenerators(F::Silent);
    // The whole price list is compared, so the number of lines and their order count too: 3 Bark
    // first, then 10 Water.
    EXPECT_EQ(Find(silent, R::Fox)->Costs,
              (std::vector<Verdalune::Model::CostModel>{{R::Bark, 3, 1.0f}, {R::Water, 10, 1.0f}}));
    const auto burning = GeneratorsDefinition::PrepareGenerators(F::Burning);
    EXPECT_EQ(Find(burning, R::FireGoddess)->Costs,
              (std::vector<Verdalune::Model::CostModel>{
                  {R::FireSquirrel, 1, 1.07f}, {R::FireproofBark, 2300, 1.07f}, {R::Soil, 50000, 1.07f}}));
}

// Expected values of one generator as it appears in the prepared list of one forest.
struct Row {
    F forest;
    R resource;
    Category category;
    float timer;
    // Negative amounts are resources a run uses up: PlanterAnt yields 1 Sapling for 1 Seed and 50
    // Soil.
    std::vector<Verdalune::Model::ResourceModel> profits;
    // The limit may name another resource than the generator's own: FireGoddess is limited by 1
    // ResetKnowledge. nullopt means there is no limit.
    std::optional<Verdalune::Model::ResourceModel> limit;
};

TEST(GeneratorsDefinition, ClickersJobsAndCapsAreWhereTheGameNeedsThem) {
    const std::vector<Row> rows = {
        {F::Regular, R::Water, Category::Action, 0.01f, {{R::Water, 1}}, std::nullopt},
        {F::Regular,
         R::PlanterAnt,
         Category::Job,
         15.0f,
         {{R::Sapling, 1}, {R::Seed, -1}, {R::Soil, -50}},
         std::nullopt},
        {F::Regular,
         R::ResetKnowledge,
         Category::Action,
         300.0f,
         {{R::ResetKnowledge, 1}},
         {{R::ResetKnowledge, 1}}},
        {F::Regular, R::Ants, Category::Generator, 1.25f, {{R::Soil, 1}}, std::nullopt},
        {F::Burning,
         R::FireSquirrel,
         Category::Job,
         35.0f,
         {{R::Sapling, 1}, {R::Acorn, 1}, {R::Seed, -1}, {R::Soil, -50}},
         std::nullopt},
        {F::Burning, R::Cone, Category::Generator, 2.0f, {{R::Seed, 1}}, std::nullopt},
        {F::Burning,
         R::FireGoddess,
         Category::Action,
         600.0f,
         {{R::ResetKnowledge, 1}, {R::FireGoddess, 1}},
         {{R::ResetKnowledge, 1}}},
        {F::Silent,
         R::SilentFog,
         Category::Action,
         300.0f,
         {{R::ResetKnowledge, 1}, {R::SilentFog, 1}},
         {{R::SilentFog, 1}}},
        {F::Fairy, R::Portals, Category::Action, 50.0f, {{R::Portals, 1}, {R::FairyPowder, 5}}, std::nullopt},
        {F::Mangroves, R::FragrantHerbs, Category::Generator, 45.0f, {{R::FreshAir, 1}}, std::nullopt},
        {F::Lakes, R::Tritons, Category::Generator, 15.0f, {{R::FloodWater, 1}}, std::nullopt},
        {F::Storm, R::IonisedAir, Category::Action, 0.01f, {{R::IonisedAir, 1}}, std::nullopt},
        {F::Storm, R::StormAbsorber, Category::Job, 8.0f, {{R::Storm, -1}}, {{R::StormAbsorber, 1}}},
    };
    for (const Row& row : rows) {
        // The list lives for the whole loop step, so the pointer found in it stays valid through
        // the checks below.
        const auto list = GeneratorsDefinition::PrepareGenerators(row.forest);
        const Generator* g = Find(list, row.resource);
        ASSERT_NE(g, nullptr) << Name(row.forest);
        SCOPED_TRACE(Verdalune::Model::ForestResourcesNames[static_cast<int>(row.resource)]);
        EXPECT_EQ(g->Category, row.category);
        // Ties the two together in both directions: Action entries are clickers, while Generator
        // and Job entries are not.
        EXPECT_EQ(g->Clicker(), row.category == Category::Action);
        EXPECT_EQ(g->TimerInSeconds, row.timer);
        EXPECT_EQ(g->Profits, row.profits);
        EXPECT_EQ(g->Limit, row.limit);
        EXPECT_TRUE(g->WorksIn(row.forest));
    }
    // Free clickers have an empty, not a missing, price.
    EXPECT_TRUE(Find(GeneratorsDefinition::PrepareGenerators(F::Regular), R::Water)->Costs.empty());
    // Find may take a temporary list here because the list lives until the end of the full
    // expression, and the pointer is not kept beyond it.
    EXPECT_TRUE(Find(GeneratorsDefinition::PrepareGenerators(F::Burning), R::Fire)->Costs.empty());
}

// Texts are looked up in the merged list, so where a forest replaces an entry its own text is the
// one found: Burning's Water differs from Regular's.
TEST(GeneratorsDefinition, EveryGeneratorKeepsItsOwnText) {
    // Forest, resource, text: every text of the catalogue.
    const std::vector<std::tuple<F, R, std::string>> texts = {
        {F::Regular, R::Water, "Collect water, it's a base of life"},
        {F::Regular, R::Root, "Roots can gain water for you on their own"},
        {F::Regular, R::Leaf, "Water is not enough, you need some energy"},
        {F::Regular, R::Branch, "Branches are like tree arms, and they can sprout leafs!"},
        {F::Regular, R::Bark, "Outer shell, the only thing between you and the harsh world"},
        {F::Regular, R::Wisps,
         "Mysterious flames, roaming deeps of the forest - what knowledge do they hide?"},
        {F::Regular, R::RootCore, "Bulk up a root, and let it spawn even more roots"},
        {F::Regular, R::Ants, "Tireless workers, roaming the ground and working as hard as they can"},
        {F::Regular, R::Fruit, "Give a birth to a fruit"},
        {F::Regular, R::MovingRoots, "Movement isn't natural thing for a tree, but it's possible"},
        {F::Regular, R::FruitBranch, "Not every branch can give birth to a fruit"},
        {F::Regular, R::Cone, "Cone can accumulate seeds for you"},
        {F::Regular, R::Sapling, "Start giving life, plant a sapling"},
        {F::Regular, R::Oak, "Oak are strong are reliable trees. Let's start with a good foundation"},
        {F::Regular, R::Boar, "Boar are extremally versatile, they can eat almost anything"},
        {F::Regular, R::PlanterAnt, "These ants take your seeds and soil and they make saplings for you"},
        {F::Regular, R::ForestPatch, "It's time to restore what this forest represented before"},
        {F::Regular, R::BoarDen, "Boars habitat"},
        {F::Regular, R::ResetKnowledge, "Study ancient knowledge from Leshen"},
        {F::Burning, R::Water, "Forest may be eternally burning but it still needs water"},
        {F::Burning, R::Root, "Forest may be burning, but roots work the same"},
        {F::Burning, R::Fire, "In Burning Forest, fire is the source of energy"},
        {F::Burning, R::FireBranch, "We should spread our branches, fire is fading!"},
        {F::Burning, R::FireproofBark, "Fire makes this bark even stronger"},
        {F::Burning, R::Cone, "Cone can accumulate seeds for you"},
        {F::Burning, R::FireSquirrel, "Feed them with seeds and soil and they'll bring you burning life"},
        {F::Burning, R::FireGoddess, "I'll bring live-giving fire and balance to this forest"},
        {F::Silent, R::Fox, "I'll bring live to this forest"},
        {F::Silent, R::Deer, "Magestic herbivore"},
        {F::Silent, R::DarkStone, "Mysterious stones building foundation of these forest"},
        {F::Silent, R::SilentFog, "Fog absorbs noises that are hurting the trees"},
        {F::Fairy, R::FairyDeer, "Helpful animals with enchanted antlers"},
        {F::Fairy, R::Wolf, "Powerful packs guarding safety of the forest"},
        {F::Fairy, R::Stone, "Building materials"},
        {F::Fairy, R::Portals, "Mysterious gateways between places spawning fairy powder"},
        {F::Mangroves, R::PurifyingRoots, "Mangrove roots can filter the waters"},
        {F::Mangroves, R::Grass, "Green blanket of the ground"},
        {F::Mangroves, R::FragrantHerbs, "Spread beautiful smell"},
        {F::Mountain, R::Sapling, "Start giving life, plant a sapling"},
        {F::Mountain, R::Pine, "Beautiful tall trees on mountain slopes"},
        {F::Mountain, R::Mole, "Little helpers digging through a ground"},
        {F::Mountain, R::MountainGoat, "Incredible athletes jumping on rocky edges"},
        {F::Mountain, R::Herbs, "Fragrant plants covering mountainsides"},
        {F::Mountain, R::GiantsWound, "Slowly bleeding wound of buried Giant"},
        {F::Lakes, R::Bark, "Outer shell, the only thing between you and the harsh world"},
        {F::Lakes, R::WoodenPipes, "Pipes can drain the water from the ground"},
        {F::Lakes, R::Algaes, "Small photosynthetic lifes spread around the lake"},
        {F::Lakes, R::AlgaeAgglomeration, "Let algaes grow on their own"},
        {F::Lakes, R::Stone, "Dam building material"},
        {F::Lakes, R::Dam, "Control the flood, block the water flow"},
        {F::Lakes, R::Tritons, "Lakes residents living usually calmly at the dark deeps"},
        {F::Storm, R::IonisedAir, "Produce ionised air, the foundation for forming lightning bolts"},
        {F::Storm, R::Storm, "No one really knows when it started, but it's striking here for ages"},
        {F::Storm, R::StormAbsorber, "Magical pillar absorbing the storm"},
        {F::Storm, R::StrengthenedBark, "My bark is strong as never before"},
        {F::Storm, R::DeepRoots, "Deeper roots allows me to stay steady"},
        {F::Storm, R::ResistantLeafs, "Leafs strong as a shield"},
    };
    for (const auto& [forest, resource, text] : texts) {
        const auto list = GeneratorsDefinition::PrepareGenerators(forest);
        const Generator* g = Find(list, resource);
        ASSERT_NE(g, nullptr) << Name(forest);
        // Compared character for character, so a change of wording in the catalogue needs the same
        // change in the table above.
        EXPECT_EQ(g->Description, text) << Name(forest);
    }
}

// Checks the lookup from resource to forests against the table, then checks the table against the
// prepared lists, so the two ways of asking cannot drift apart.
TEST(GeneratorsDefinition, ForestsOfAResource) {
    // The order of the forests counts. A forest with its own replacement comes last: Burning for
    // Root, Lakes for Bark and Mountain for Sapling. A resource without a generator, such as Puma,
    // gives an empty list.
    const std::vector<std::pair<R, std::vector<F>>> cases = {
        {R::Wisps,
         {F::Burning, F::Fairy, F::Lakes, F::Mangroves, F::Mountain, F::Regular, F::Silent, F::Storm}},
        {R::Root,
         {F::Silent, F::Fairy, F::Lakes, F::Mangroves, F::Mountain, F::Regular, F::Storm, F::Burning}},
        {R::Bark, {F::Silent, F::Fairy, F::Mangroves, F::Mountain, F::Regular, F::Storm, F::Lakes}},
        {R::Leaf, {F::Silent, F::Fairy, F::Lakes, F::Mangroves, F::Mountain, F::Regular, F::Storm}},
        {R::Sapling,
         {F::Burning, F::Silent, F::Fairy, F::Lakes, F::Mangroves, F::Regular, F::Storm, F::Mountain}},
        {R::Fox, {F::Silent}},
        {R::Stone, {F::Fairy, F::Lakes}},
        {R::GiantsWound, {F::Mountain}},
        {R::Puma, {}},
        {R::None, {}},
    };
    for (const auto& [resource, forests] : cases) {
        SCOPED_TRACE(Verdalune::Model::ForestResourcesNames[static_cast<int>(resource)]);
        EXPECT_EQ(GeneratorsDefinition::GetForestsForRersource(resource), forests);
        // Those forests are where its generator works: elsewhere it is missing or idle.
        for (F forest : AllForests) {
            const auto list = GeneratorsDefinition::PrepareGenerators(forest);
            const Generator* g = Find(list, resource);
            // The null check must come first, as Find returns null for Fox outside Silent. Bark in
            // Burning takes the other path: it is listed but idle, so both sides are false again.
            EXPECT_EQ(g && g->WorksIn(forest), std::find(forests.begin(), forests.end(), forest) != forests.end())
                << Name(forest);
        }
    }
}

// Changes one list at several depths, then builds the same list again. Any data shared between
// calls, even inside a nested rule, would show up in the second one.
TEST(GeneratorsDefinition, EveryCallBuildsItsOwnObjects) {
    std::vector<Generator> first = GeneratorsDefinition::PrepareGenerators(F::Lakes);
    first[1].Unlocked = true;
    first[1].Costs.clear();
    // Lowers Water's threshold from 10 to 1 inside a nested rule, which a shallow copy of the
    // entry would leak.
    first[0].Unlocks->at(0).Requirements->Set(R::Water, 1);
    // Index 4 is Lakes' own Bark, whose forest list holds just Lakes, so the addition is easy to
    // spot.
    first[4].RequiredForest->push_back(F::Burning);

    const std::vector<Generator> second = GeneratorsDefinition::PrepareGenerators(F::Lakes);
    EXPECT_FALSE(second[1].Unlocked);
    EXPECT_EQ(second[1].Costs.size(), 1u);
    EXPECT_EQ(second[0].Unlocks->at(0).Requirements->GetOr(R::Water, 0), 10.0);
    EXPECT_EQ(second[4].RequiredForest, std::vector<F>{F::Lakes});
    // The lookup by resource must not see the change either; a leaked Burning could raise this
    // count to 8.
    EXPECT_EQ(GeneratorsDefinition::GetForestsForRersource(R::Bark).size(), 7u);
}

// An unknown forest value must neither throw nor give an empty list. Only the resources and their
// order are compared with the base list, not the contents of the entries.
TEST(GeneratorsDefinition, ANumberThatNamesNoForestGetsTheBaseList) {
    const auto list = GeneratorsDefinition::PrepareGenerators(static_cast<F>(42));
    EXPECT_EQ(Resources(list), Resources(GeneratorsDefinition::BaseGenerators()));
}
