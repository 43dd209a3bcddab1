/*
 * Builds the lists of generators a forest is played with, from a common table and seven forest
 * tables whose rows Build and BuildAll turn into Generator records. PrepareGenerators lays a
 * forest's rows over the common ones, matching by resource, so a row either replaces a common one
 * or joins the end. GetForestsForRersource reads the same tables the other way, from a resource to
 * its forests. Nothing is cached: each call builds its lists afresh, so what a caller changes
 * never reaches the tables.
 */
#include "content/GeneratorsDefinition.h"

#include "model/CostModel.h"
#include "model/ResourceModel.h"
#include "model/UnlockModel.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace Verdalune::Core {

namespace {

using Model::CostModel;
using Model::ForestType;
using Model::Generator;
using Model::ResourceModel;
using R = Model::ForestResources;
using F = Model::ForestType;
using C = Model::Category;

// The increase a cost gets when its row gives none. Changing it touches the costs in these tables
// except the two of Fox, which pass their own.
constexpr float DefaultCostIncrease = 1.07f;

// One table row; fields in the order the tables read.
struct Entry {
    // Designated initializers must follow the declaration order, so a row may leave fields out but
    // not reorder them. This field is also the key that PrepareGenerators and
    // GetForestsForRersource search by; both stop at the first match, so a table should name a
    // resource once.
    R resource = R::None;
    // In these tables an Action has its own resource among its profits, while a Generator or
    // Producer yields something else, as Root yields Water and Branch yields Leaf. Negative
    // profits appear only in Job rows.
    C category = C::None;
    // In seconds, from 0.01 for Water up to 600, ten minutes, for ForestPatch.
    float timer = 0.0f;
    // An amount may be negative, which makes that resource an input: PlanterAnt has Sapling 1
    // against Seed -1 and Soil -50.
    std::vector<ResourceModel> profits{};
    // An empty list means the row names no price, as with Water, Fire and IonisedAir.
    std::vector<CostModel> costs{};
    // Rules that open other generators, not this one: the Root row carries the rule that opens
    // Leaf at 15 Root. Absent means the row opens nothing.
    std::optional<std::vector<UnlockModel>> unlocks{};
    // An empty list is not the same as an absent one. GetForestsForRersource answers absent with
    // all eight forests, but would add nothing for an empty list.
    std::optional<std::vector<ForestType>> requiredForest{}; // absent: every forest
    // Set for Water, Fire and IonisedAir, which cost nothing and start the unlock chains.
    bool unlocked = false;
    // Names its own resource, which need not be the row's: FireGoddess is limited on
    // ResetKnowledge, SilentFog on itself.
    std::optional<ResourceModel> limit{};
    const char* description = "";
};

ResourceModel Amount(R resource, double amount) {
    return ResourceModel(resource, amount);
}

CostModel Cost(R resource, double baseCost, float increase = DefaultCostIncrease) {
    return CostModel(resource, baseCost, increase);
}

// Makes a rule with a single requirement, such as 10 Water for Root. The map could hold more, but
// a call fills in one. To open two generators from one row, list two rules, as the Bark row of
// Lakes does.
UnlockModel UnlockWhen(R generator, R required, double amount) {
    UnlockModel rule;
    rule.UnlockedGenerator = generator;
    Utils::OrderedMap<R, double> requirements;
    requirements[required] = amount;
    rule.Requirements = std::move(requirements);
    return rule;
}

// Takes the entry by value so that its lists can be moved on instead of copied. An absent optional
// stays absent, which matters because a missing RequiredForest means every forest. A field added
// to Entry has to be carried over here too, or setting it in a row has no effect.
Generator Build(Entry e) {
    Generator g;
    g.Resource = e.resource;
    g.Category = e.category;
    g.Description = e.description;
    g.Unlocked = e.unlocked;
    g.Costs = std::move(e.costs);
    g.Profits = std::move(e.profits);
    g.Unlocks = std::move(e.unlocks);
    g.RequiredForest = std::move(e.requiredForest);
    g.TimerInSeconds = e.timer;
    g.Limit = e.limit;
    return g;
}

// Keeps the rows in table order, which PrepareGenerators builds on. The loop needs a non-const
// reference because each entry is moved from.
std::vector<Generator> BuildAll(std::vector<Entry> entries) {
    std::vector<Generator> list;
    list.reserve(entries.size());
    for (Entry& e : entries)
        list.push_back(Build(std::move(e)));
    return list;
}

// Leaves out Burning. Root, Leaf, Branch and Cone share this list, and Burning has its own rows
// for Root and Cone, so adding it here would make GetForestsForRersource name Burning twice for
// those two.
std::vector<ForestType> RootForests() {
    return {F::Silent, F::Fairy, F::Lakes, F::Mangroves, F::Mountain, F::Regular, F::Storm};
}
// Leaves out Burning and Lakes. Lakes has its own Bark row, and Burning has FireproofBark, which
// yields Resin there instead.
std::vector<ForestType> BarkForests() {
    return {F::Silent, F::Fairy, F::Mangroves, F::Mountain, F::Regular, F::Storm};
}
// Leaves out Mountain, which has its own Sapling row and grows Pine rather than Oak; both trees
// yield one Acorn on a 25 second timer.
std::vector<ForestType> SaplingForests() {
    return {F::Burning, F::Silent, F::Fairy, F::Lakes, F::Mangroves, F::Regular, F::Storm};
}
// The same seven forests as RootForests in another order, which shows in the order
// GetForestsForRersource returns them.
std::vector<ForestType> PlanterAntForests() {
    return {F::Silent, F::Fairy, F::Lakes, F::Mangroves, F::Regular, F::Storm, F::Mountain};
}
// For rows that belong to a single forest.
std::vector<ForestType> Only(ForestType forest) {
    return {forest};
}

// The early rows form an unlock chain: 10 Water opens Root, 15 Root opens Leaf, 20 Leaf opens
// Branch, 15 Branch opens Bark and 5 Bark opens Wisps. Later, one Sapling opens Oak. Rows for
// Regular alone, such as Boar and ForestPatch, also live here, since Regular has no table of its
// own.
std::vector<Generator> Base() {
    // Rows feed each other, so a changed number shifts more than its own row. RootCore has a base
    // cost of 3 Root and yields one Root per 30 seconds, so the first one needs 90 seconds to give
    // its Roots back.
    return BuildAll({
        {.resource = R::Water,
         .category = C::Action,
         .timer = 0.01f,
         .profits = {Amount(R::Water, 1)},
         .costs = {},
         .unlocks = std::vector{UnlockWhen(R::Root, R::Water, 10)},
         .unlocked = true,
         .description = "Collect water, it's a base of life"},
        {.resource = R::Root,
         .category = C::Generator,
         .timer = 1.0f,
         .profits = {Amount(R::Water, 1)},
         .costs = {Cost(R::Water, 4)},
         .unlocks = std::vector{UnlockWhen(R::Leaf, R::Root, 15)},
         .requiredForest = RootForests(),
         .description = "Roots can gain water for you on their own"},
        {.resource = R::Leaf,
         .category = C::Generator,
         .timer = 2.0f,
         .profits = {Amount(R::Energy, 0.5)},
         .costs = {Cost(R::Water, 4)},
         .unlocks = std::vector{UnlockWhen(R::Branch, R::Leaf, 20)},
         .requiredForest = RootForests(),
         .description = "Water is not enough, you need some energy"},
        {.resource = R::Branch,
         .category = C::Producer,
         .timer = 10.0f,
         .profits = {Amount(R::Leaf, 1)},
         .costs = {Cost(R::Water, 12), Cost(R::Energy, 6)},
         .unlocks = std::vector{UnlockWhen(R::Bark, R::Branch, 15)},
         .requiredForest = RootForests(),
         .description = "Branches are like tree arms, and they can sprout leafs!"},
        {.resource = R::Bark,
         .category = C::Generator,
         .timer = 5.0f,
         .profits = {Amount(R::Resin, 1)},
         .costs = {Cost(R::Water, 4), Cost(R::Leaf, 2)},
         .unlocks = std::vector{UnlockWhen(R::Wisps, R::Bark, 5)},
         .requiredForest = BarkForests(),
         .description = "Outer shell, the only thing between you and the harsh world"},
        {.resource = R::Wisps,
         .category = C::Generator,
         .timer = 3.0f,
         .profits = {Amount(R::ForestEssence, 0.5)},
         .costs = {Cost(R::Energy, 200)},
         .description = "Mysterious flames, roaming deeps of the forest - what knowledge do they hide?"},
        {.resource = R::RootCore,
         .category = C::Producer,
         .timer = 30.0f,
         .profits = {Amount(R::Root, 1)},
         .costs = {Cost(R::Root, 3), Cost(R::Water, 300)},
         .description = "Bulk up a root, and let it spawn even more roots"},
        {.resource = R::Ants,
         .category = C::Generator,
         .timer = 1.25f,
         .profits = {Amount(R::Soil, 1)},
         .costs = {Cost(R::Resin, 4)},
         .description = "Tireless workers, roaming the ground and working as hard as they can"},
        {.resource = R::Fruit,
         .category = C::Action,
         .timer = 30.0f,
         .profits = {Amount(R::Fruit, 1)},
         .costs = {Cost(R::Energy, 20000), Cost(R::Water, 2000)},
         .requiredForest = Only(F::Regular),
         .description = "Give a birth to a fruit"},
        {.resource = R::MovingRoots,
         .category = C::Generator,
         .timer = 10.0f,
         .profits = {Amount(R::Movement, 1)},
         .costs = {Cost(R::Root, 30), Cost(R::Energy, 900)},
         .description = "Movement isn't natural thing for a tree, but it's possible"},
        {.resource = R::FruitBranch,
         .category = C::Generator,
         .timer = 30.0f,
         .profits = {Amount(R::Fruit, 1)},
         .costs = {Cost(R::Branch, 10), Cost(R::Energy, 15000), Cost(R::Water, 50000)},
         .requiredForest = Only(F::Regular),
         .description = "Not every branch can give birth to a fruit"},
        {.resource = R::Cone,
         .category = C::Generator,
         .timer = 10.0f,
         .profits = {Amount(R::Seed, 1)},
         .costs = {Cost(R::Water, 300), Cost(R::Energy, 1000), Cost(R::Leaf, 20)},
         .requiredForest = RootForests(),
         .description = "Cone can accumulate seeds for you"},
        {.resource = R::Sapling,
         .category = C::Action,
         .timer = 15.0f,
         .profits = {Amount(R::Sapling, 1)},
         .costs = {Cost(R::Soil, 1500), Cost(R::Resin, 800), Cost(R::Seed, 300)},
         .unlocks = std::vector{UnlockWhen(R::Oak, R::Sapling, 1)},
         .requiredForest = SaplingForests(),
         .description = "Start giving life, plant a sapling"},
        {.resource = R::Oak,
         .category = C::Generator,
         .timer = 25.0f,
         .profits = {Amount(R::Acorn, 1)},
         .costs = {Cost(R::Sapling, 1), Cost(R::Energy, 50000), Cost(R::Water, 60000), Cost(R::Soil, 3500)},
         .requiredForest = SaplingForests(),
         .description = "Oak are strong are reliable trees. Let's start with a good foundation"},
        {.resource = R::Boar,
         .category = C::Action,
         .timer = 15.0f,
         .profits = {Amount(R::Boar, 1)},
         .costs = {Cost(R::Acorn, 50)},
         .requiredForest = Only(F::Regular),
         .description = "Boar are extremally versatile, they can eat almost anything"},
        {.resource = R::PlanterAnt,
         .category = C::Job,
         .timer = 15.0f,
         .profits = {Amount(R::Sapling, 1), Amount(R::Seed, -1), Amount(R::Soil, -50)},
         .costs = {Cost(R::Acorn, 30)},
         .requiredForest = PlanterAntForests(),
         .description = "These ants take your seeds and soil and they make saplings for you"},
        {.resource = R::ForestPatch,
         .category = C::Producer,
         .timer = 600.0f,
         .profits = {Amount(R::Oak, 1)},
         .costs = {Cost(R::Oak, 2), Cost(R::Water, 50000), Cost(R::Soil, 20000)},
         .requiredForest = Only(F::Regular),
         .description = "It's time to restore what this forest represented before"},
        {.resource = R::BoarDen,
         .category = C::Generator,
         .timer = 60.0f,
         .profits = {Amount(R::Boar, 1)},
         .costs = {Cost(R::Sapling, 10), Cost(R::Seed, 1500), Cost(R::Ants, 80)},
         .requiredForest = Only(F::Regular),
         .description = "Boars habitat"},
        {.resource = R::ResetKnowledge,
         .category = C::Action,
         .timer = 300.0f,
         .profits = {Amount(R::ResetKnowledge, 1)},
         .costs = {},
         .requiredForest = Only(F::Regular),
         .limit = Amount(R::ResetKnowledge, 1),
         .description = "Study ancient knowledge from Leshen"},
    });
}

// Water, Root and Cone replace common rows and the other five are added. A replaced row loses its
// rules, so the common Root's rule for Leaf is gone here, while Water keeps its rule by repeating
// it. The second chain runs from 20 Fire to FireBranch, from 10 of those to FireproofBark, and
// from 5 of those to Wisps.
std::vector<Generator> Burning() {
    // Cone runs on a 2 second timer here against 10 in the common row, and its price has Fire in
    // place of Leaf. The limit of FireGoddess counts ResetKnowledge, which the row yields along
    // with FireGoddess.
    return BuildAll({
        {.resource = R::Water,
         .category = C::Action,
         .timer = 0.01f,
         .profits = {Amount(R::Water, 1)},
         .costs = {},
         .unlocks = std::vector{UnlockWhen(R::Root, R::Water, 10)},
         .unlocked = true,
         .description = "Forest may be eternally burning but it still needs water"},
        {.resource = R::Root,
         .category = C::Generator,
         .timer = 1.0f,
         .profits = {Amount(R::Water, 1)},
         .costs = {Cost(R::Water, 4)},
         .requiredForest = Only(F::Burning),
         .description = "Forest may be burning, but roots work the same"},
        {.resource = R::Fire,
         .category = C::Action,
         .timer = 1.0f,
         .profits = {Amount(R::Energy, 10), Amount(R::Fire, 1)},
         .costs = {},
         .unlocks = std::vector{UnlockWhen(R::FireBranch, R::Fire, 20)},
         .requiredForest = Only(F::Burning),
         .unlocked = true,
         .description = "In Burning Forest, fire is the source of energy"},
        {.resource = R::FireBranch,
         .category = C::Producer,
         .timer = 10.0f,
         .profits = {Amount(R::Fire, 1), Amount(R::Energy, 10)},
         .costs = {Cost(R::Water, 20)},
         .unlocks = std::vector{UnlockWhen(R::FireproofBark, R::FireBranch, 10)},
         .requiredForest = Only(F::Burning),
         .description = "We should spread our branches, fire is fading!"},
        {.resource = R::FireproofBark,
         .category = C::Generator,
         .timer = 5.0f,
         .profits = {Amount(R::Resin, 1)},
         .costs = {Cost(R::Water, 20), Cost(R::Fire, 4)},
         .unlocks = std::vector{UnlockWhen(R::Wisps, R::FireproofBark, 5)},
         .requiredForest = Only(F::Burning),
         .description = "Fire makes this bark even stronger"},
        {.resource = R::Cone,
         .category = C::Generator,
         .timer = 2.0f,
         .profits = {Amount(R::Seed, 1)},
         .costs = {Cost(R::Water, 50), Cost(R::Energy, 100), Cost(R::Fire, 10)},
         .requiredForest = Only(F::Burning),
         .description = "Cone can accumulate seeds for you"},
        {.resource = R::FireSquirrel,
         .category = C::Job,
         .timer = 35.0f,
         .profits = {Amount(R::Sapling, 1), Amount(R::Acorn, 1), Amount(R::Seed, -1), Amount(R::Soil, -50)},
         .costs = {Cost(R::Acorn, 30), Cost(R::Water, 3000), Cost(R::Fire, 5000)},
         .requiredForest = Only(F::Burning),
         .description = "Feed them with seeds and soil and they'll bring you burning life"},
        {.resource = R::FireGoddess,
         .category = C::Action,
         .timer = 600.0f,
         .profits = {Amount(R::ResetKnowledge, 1), Amount(R::FireGoddess, 1)},
         .costs = {Cost(R::FireSquirrel, 1), Cost(R::FireproofBark, 2300), Cost(R::Soil, 50000)},
         .requiredForest = Only(F::Burning),
         .limit = Amount(R::ResetKnowledge, 1),
         .description = "I'll bring live-giving fire and balance to this forest"},
    });
}

// None of these four resources has a common row, so all are added. They build on each other: the 5
// DarkStone in the base price of SilentFog take 150 Acorn at the base price of 30 each, before any
// increase.
std::vector<Generator> Silent() {
    // Fox passes an increase of 1.0 for both of its costs, where the other costs here get the
    // default 1.07.
    return BuildAll({
        {.resource = R::Fox,
         .category = C::Action,
         .timer = 10.0f,
         .profits = {Amount(R::Fox, 1)},
         .costs = {Cost(R::Bark, 3, 1.0f), Cost(R::Water, 10, 1.0f)},
         .requiredForest = Only(F::Silent),
         .description = "I'll bring live to this forest"},
        {.resource = R::Deer,
         .category = C::Action,
         .timer = 30.0f,
         .profits = {Amount(R::Deer, 1)},
         .costs = {Cost(R::Energy, 1000), Cost(R::Water, 30000)},
         .requiredForest = Only(F::Silent),
         .description = "Magestic herbivore"},
        {.resource = R::DarkStone,
         .category = C::Action,
         .timer = 50.0f,
         .profits = {Amount(R::DarkStone, 1)},
         .costs = {Cost(R::Acorn, 30)},
         .requiredForest = Only(F::Silent),
         .description = "Mysterious stones building foundation of these forest"},
        {.resource = R::SilentFog,
         .category = C::Action,
         .timer = 300.0f,
         .profits = {Amount(R::ResetKnowledge, 1), Amount(R::SilentFog, 1)},
         .costs = {Cost(R::DarkStone, 5), Cost(R::Cone, 300)},
         .requiredForest = Only(F::Silent),
         .limit = Amount(R::SilentFog, 1),
         .description = "Fog absorbs noises that are hurting the trees"},
    });
}

// All four rows are added to the common ones. Ten times the profits of Portals are 10 Portals and
// 50 FairyPowder, just what this forest's health tasks ask for, so changing one amount puts the
// two tasks out of step. Stone has another row in Lakes with other costs; the two never meet,
// because PrepareGenerators lays on one forest's table.
std::vector<Generator> Fairy() {
    return BuildAll({
        {.resource = R::FairyDeer,
         .category = C::Action,
         .timer = 30.0f,
         .profits = {Amount(R::FairyDeer, 1)},
         .costs = {Cost(R::Energy, 1000), Cost(R::Water, 15000)},
         .requiredForest = Only(F::Fairy),
         .description = "Helpful animals with enchanted antlers"},
        {.resource = R::Wolf,
         .category = C::Action,
         .timer = 45.0f,
         .profits = {Amount(R::Wolf, 1)},
         .costs = {Cost(R::Bark, 15), Cost(R::Water, 15000)},
         .requiredForest = Only(F::Fairy),
         .description = "Powerful packs guarding safety of the forest"},
        {.resource = R::Stone,
         .category = C::Action,
         .timer = 50.0f,
         .profits = {Amount(R::Stone, 1)},
         .costs = {Cost(R::Oak, 1), Cost(R::Seed, 100)},
         .requiredForest = Only(F::Fairy),
         .description = "Building materials"},
        {.resource = R::Portals,
         .category = C::Action,
         .timer = 50.0f,
         .profits = {Amount(R::Portals, 1), Amount(R::FairyPowder, 5)},
         .costs = {Cost(R::Acorn, 10), Cost(R::Ants, 20), Cost(R::ForestEssence, 5000)},
         .requiredForest = Only(F::Fairy),
         .description = "Mysterious gateways between places spawning fairy powder"},
    });
}

// Three added rows. FragrantHerbs costs Grass, so Grass has to be made first. One PurifyingRoots
// yields 4 ClearWater a minute at the table amounts, towards a health task of 35000.
std::vector<Generator> Mangroves() {
    return BuildAll({
        {.resource = R::PurifyingRoots,
         .category = C::Generator,
         .timer = 15.0f,
         .profits = {Amount(R::ClearWater, 1)},
         .costs = {Cost(R::Root, 30), Cost(R::Energy, 3000)},
         .requiredForest = Only(F::Mangroves),
         .description = "Mangrove roots can filter the waters"},
        {.resource = R::Grass,
         .category = C::Action,
         .timer = 15.0f,
         .profits = {Amount(R::Grass, 1)},
         .costs = {Cost(R::Leaf, 20000), Cost(R::ForestEssence, 600)},
         .requiredForest = Only(F::Mangroves),
         .description = "Green blanket of the ground"},
        {.resource = R::FragrantHerbs,
         .category = C::Generator,
         .timer = 45.0f,
         .profits = {Amount(R::FreshAir, 1)},
         .costs = {Cost(R::Grass, 1), Cost(R::Seed, 50000)},
         .requiredForest = Only(F::Mangroves),
         .description = "Spread beautiful smell"},
    });
}

// The rows leave requiredForest out and the loop at the end fills it in. Without the loop it would
// stay absent and read as every forest: GetForestsForRersource would answer Pine with eight
// forests instead of Mountain alone. Sapling replaces the common row, with half its timer and a
// rule that opens Pine instead of Oak.
std::vector<Generator> Mountain() {
    // GiantsWound yields 0.5 GiantsBlood per 5 seconds, so a single one needs 2000 rounds, or
    // 10000 seconds, for the 1000 that travel asks for.
    std::vector<Generator> list = BuildAll({
        {.resource = R::Sapling,
         .category = C::Action,
         .timer = 7.5f,
         .profits = {Amount(R::Sapling, 1)},
         .costs = {Cost(R::Soil, 1500), Cost(R::Resin, 800), Cost(R::Seed, 300)},
         .unlocks = std::vector{UnlockWhen(R::Pine, R::Sapling, 1)},
         .description = "Start giving life, plant a sapling"},
        {.resource = R::Pine,
         .category = C::Generator,
         .timer = 25.0f,
         .profits = {Amount(R::Acorn, 1)},
         .costs = {Cost(R::Sapling, 1), Cost(R::Energy, 80000), Cost(R::Water, 40000), Cost(R::Soil, 10000)},
         .description = "Beautiful tall trees on mountain slopes"},
        {.resource = R::Mole,
         .category = C::Generator,
         .timer = 2.0f,
         .profits = {Amount(R::Rocks, 1)},
         .costs = {Cost(R::Soil, 50), Cost(R::Energy, 50000), Cost(R::RootCore, 2)},
         .unlocks = std::vector{UnlockWhen(R::GiantsWound, R::Giant, 1)},
         .description = "Little helpers digging through a ground"},
        {.resource = R::MountainGoat,
         .category = C::Action,
         .timer = 20.0f,
         .profits = {Amount(R::MountainGoat, 1)},
         .costs = {Cost(R::Herbs, 1), Cost(R::Branch, 20)},
         .description = "Incredible athletes jumping on rocky edges"},
        {.resource = R::Herbs,
         .category = C::Action,
         .timer = 15.0f,
         .profits = {Amount(R::Herbs, 1)},
         .costs = {Cost(R::Leaf, 150), Cost(R::ForestEssence, 1000), Cost(R::Soil, 5000)},
         .description = "Fragrant plants covering mountainsides"},
        {.resource = R::GiantsWound,
         .category = C::Generator,
         .timer = 5.0f,
         .profits = {Amount(R::GiantsBlood, 0.5), Amount(R::ResetKnowledge, 1)},
         .costs = {Cost(R::Rocks, 5000), Cost(R::Movement, 1000), Cost(R::Soil, 100000)},
         .description = "Slowly bleeding wound of buried Giant"},
    });
    // Everything of this forest works here only, whatever the rows say.
    for (Generator& g : list)
        g.RequiredForest = Only(F::Mountain);
    return list;
}

// Bark replaces the common row, whose forest list leaves Lakes out, and the other six rows are
// added. It costs 4 Leaf instead of 2 and carries two rules, Wisps at 5 Bark and WoodenPipes at
// 10. The Wisps rule is repeated because the common row's rules go with it.
std::vector<Generator> Lakes() {
    // Algaes come from the Action of that name and from AlgaeAgglomeration. A Dam takes 1 Stone
    // and a Stone takes 2 Algaes, so at base prices the 8 Dams of the health task need 8 Stone and
    // 16 Algaes.
    return BuildAll({
        {.resource = R::Bark,
         .category = C::Generator,
         .timer = 5.0f,
         .profits = {Amount(R::Resin, 1)},
         .costs = {Cost(R::Water, 4), Cost(R::Leaf, 4)},
         .unlocks = std::vector{UnlockWhen(R::Wisps, R::Bark, 5), UnlockWhen(R::WoodenPipes, R::Bark, 10)},
         .requiredForest = Only(F::Lakes),
         .description = "Outer shell, the only thing between you and the harsh world"},
        {.resource = R::WoodenPipes,
         .category = C::Action,
         .timer = 5.0f,
         .profits = {Amount(R::WoodenPipes, 1)},
         .costs = {Cost(R::Bark, 2), Cost(R::Branch, 4)},
         .requiredForest = Only(F::Lakes),
         .description = "Pipes can drain the water from the ground"},
        {.resource = R::Algaes,
         .category = C::Action,
         .timer = 10.0f,
         .profits = {Amount(R::Algaes, 1)},
         .costs = {Cost(R::Soil, 200), Cost(R::Water, 2000)},
         .requiredForest = Only(F::Lakes),
         .description = "Small photosynthetic lifes spread around the lake"},
        {.resource = R::AlgaeAgglomeration,
         .category = C::Generator,
         .timer = 30.0f,
         .profits = {Amount(R::Algaes, 1)},
         .costs = {Cost(R::Soil, 800), Cost(R::Energy, 15000), Cost(R::Water, 20000)},
         .requiredForest = Only(F::Lakes),
         .description = "Let algaes grow on their own"},
        {.resource = R::Stone,
         .category = C::Action,
         .timer = 15.0f,
         .profits = {Amount(R::Stone, 1)},
         .costs = {Cost(R::Algaes, 2), Cost(R::Water, 4000)},
         .requiredForest = Only(F::Lakes),
         .description = "Dam building material"},
        {.resource = R::Dam,
         .category = C::Action,
         .timer = 25.0f,
         .profits = {Amount(R::Dam, 1)},
         .costs = {Cost(R::Stone, 1), Cost(R::ForestEssence, 10000)},
         .requiredForest = Only(F::Lakes),
         .description = "Control the flood, block the water flow"},
        {.resource = R::Tritons,
         .category = C::Generator,
         .timer = 15.0f,
         .profits = {Amount(R::FloodWater, 1)},
         .costs = {Cost(R::Algaes, 10), Cost(R::ForestEssence, 3000), Cost(R::Energy, 6000)},
         .requiredForest = Only(F::Lakes),
         .description = "Lakes residents living usually calmly at the dark deeps"},
    });
}

// Six added rows. IonisedAir is open from the start, and 20 of it opens the Storm generator. One
// Storm has a base price of 8 IonisedAir and yields one per 3 seconds, so the first pays for
// itself in 24 seconds.
std::vector<Generator> Storm() {
    // StormAbsorber works against the Storm row: its single profit is Storm -1 per 8 seconds, and
    // its limit is one of itself. The last three rows make what the health tasks count: 40
    // StrengthenedBark, 50 DeepRoots and 30 ResistantLeafs.
    return BuildAll({
        {.resource = R::IonisedAir,
         .category = C::Action,
         .timer = 0.01f,
         .profits = {Amount(R::IonisedAir, 1)},
         .costs = {},
         .unlocks = std::vector{UnlockWhen(R::Storm, R::IonisedAir, 20)},
         .requiredForest = Only(F::Storm),
         .unlocked = true,
         .description = "Produce ionised air, the foundation for forming lightning bolts"},
        {.resource = R::Storm,
         .category = C::Generator,
         .timer = 3.0f,
         .profits = {Amount(R::IonisedAir, 1)},
         .costs = {Cost(R::IonisedAir, 8)},
         .requiredForest = Only(F::Storm),
         .description = "No one really knows when it started, but it's striking here for ages"},
        {.resource = R::StormAbsorber,
         .category = C::Job,
         .timer = 8.0f,
         .profits = {Amount(R::Storm, -1)},
         .costs = {Cost(R::ForestEssence, 500)},
         .requiredForest = Only(F::Storm),
         .limit = Amount(R::StormAbsorber, 1),
         .description = "Magical pillar absorbing the storm"},
        {.resource = R::StrengthenedBark,
         .category = C::Action,
         .timer = 10.0f,
         .profits = {Amount(R::StrengthenedBark, 1)},
         .costs = {Cost(R::Bark, 10), Cost(R::Seed, 140)},
         .requiredForest = Only(F::Storm),
         .description = "My bark is strong as never before"},
        {.resource = R::DeepRoots,
         .category = C::Action,
         .timer = 10.0f,
         .profits = {Amount(R::DeepRoots, 1)},
         .costs = {Cost(R::Root, 30), Cost(R::Resin, 200)},
         .requiredForest = Only(F::Storm),
         .description = "Deeper roots allows me to stay steady"},
        {.resource = R::ResistantLeafs,
         .category = C::Action,
         .timer = 10.0f,
         .profits = {Amount(R::ResistantLeafs, 1)},
         .costs = {Cost(R::Leaf, 40), Cost(R::Acorn, 2)},
         .requiredForest = Only(F::Storm),
         .description = "Leafs strong as a shield"},
    });
}

} // namespace

// Not filtered by forest: a caller that wants what one forest can use has to check RequiredForest.
std::vector<Generator> GeneratorsDefinition::BaseGenerators() {
    return Base();
}

// Gives the forest's own rows without the common ones. A forest with no table gets an empty list,
// which leaves the common list unchanged in PrepareGenerators.
std::vector<Generator> GeneratorsDefinition::ForestGenerators(ForestType forestType) {
    switch (forestType) {
    case F::Burning:
        return Burning();
    case F::Silent:
        return Silent();
    case F::Fairy:
        return Fairy();
    case F::Mangroves:
        return Mangroves();
    case F::Mountain:
        return Mountain();
    case F::Lakes:
        return Lakes();
    case F::Storm:
        return Storm();
    case F::Regular:
        break; // the base list is the whole of it
    }
    return {};
}

// For Burning, 19 common rows meet 8 of its own: Water, Root and Cone are replaced where they
// stand, and the other 5 go to the end, 24 in all. Rows meant for other forests are not dropped:
// Leaf stays in Burning's list with a RequiredForest that leaves Burning out.
std::vector<Generator> GeneratorsDefinition::PrepareGenerators(ForestType forestType) {
    std::vector<Generator> list = Base();
    // The range-based for keeps the returned list alive for the whole loop, so its rows can be
    // moved from.
    for (Generator& own : ForestGenerators(forestType)) {
        // Searched anew for each row, because push_back may reallocate the list and leave an
        // earlier iterator dangling.
        auto same = std::find_if(list.begin(), list.end(),
                                 [&](const Generator& g) { return g.Resource == own.Resource; });
        // The whole record is taken over, not merged field by field, so a forest row must repeat
        // whatever it wants to keep from the common one.
        if (same != list.end())
            *same = std::move(own);
        else
            list.push_back(std::move(own));
    }
    return list;
}

// Joins the forest lists of the resource's rows, table by table. Sapling gets the seven of
// SaplingForests and then Mountain; Stone gets Fairy and then Lakes. A resource that is only
// yielded, such as ClearWater, has no row of its own and gets an empty list.
std::vector<ForestType> GeneratorsDefinition::GetForestsForRersource(R resource) {
    std::vector<std::vector<Generator>> lists;
    lists.push_back(Base());
    // Regular is skipped because it has no rows of its own. The order here, after the common list,
    // sets the order of the answer.
    for (ForestType f : {F::Burning, F::Silent, F::Fairy, F::Mangroves, F::Mountain, F::Lakes, F::Storm})
        lists.push_back(ForestGenerators(f));

    std::vector<ForestType> forests;
    for (const std::vector<Generator>& list : lists) {
        auto entry = std::find_if(list.begin(), list.end(),
                                  [&](const Generator& g) { return g.Resource == resource; });
        if (entry == list.end()) continue;
        // One row open to every forest settles the answer, and whatever was gathered before is
        // dropped. Water returns here from the common list.
        if (!entry->RequiredForest)
            return {F::Burning,  F::Fairy,   F::Lakes,  F::Mangroves,
                    F::Mountain, F::Regular, F::Silent, F::Storm};
        // Appends without looking for duplicates, so a common row must leave out a forest whose
        // own table has the same resource. Bark keeps to this: six forests from the common row,
        // then Lakes, seven in all.
        forests.insert(forests.end(), entry->RequiredForest->begin(), entry->RequiredForest->end());
    }
    return forests;
}

} // namespace Verdalune::Core
