/*
 * Builds the list of wisp knowledge items a player can buy in a forest. A base list meant for
 * several forests is merged by id with the forest's own list and then sorted by id, so the id
 * decides both replacement and final position. Each item is made by one of two helpers: one
 * attaches a generator to unlock, the other a production multiplier. Costs, requirements and
 * unlocked generators link the items into chains, some of which pass through story awards. Items
 * bound to other forests stay in the result, marked by their RequiredForest list, which is not
 * used here to filter them out.
 */
#include "content/WispKnowledgeDefinition.h"

#include "engine/core/Log.h"
#include "model/ResourceModel.h"
#include "model/UnlockModel.h"
#include "model/UpgradeModel.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

namespace Verdalune::Core {

namespace {

using Model::ResourceModel;
using Model::WispKnowledgeModel;
using R = Model::ForestResources;
using F = Model::ForestType;
using Amounts = std::vector<ResourceModel>;
using Forests = std::vector<F>; // empty: every forest

// Keeps the cost and requirement lists short enough to read as tables. In an item call the first
// list is the cost and the second the requirement; both have the same type, so swapping them still
// compiles.
ResourceModel A(R resource, double amount) {
    return ResourceModel(resource, amount);
}

// Texts shared by items of the same name and effect in different forests.
constexpr const char* MovementText =
    "Effect: Be able to move\n<size=90%>A tree dreaming of movement. Unusual don't you think?";
constexpr const char* ConesText =
    "Effect: Unlock Cones\n<size=90%>Each cone keeps its seeds safe until the time is right.";
constexpr const char* SaplingsText = "Effect: Unlock Saplings\n<size=90%>A seed, a handful of soil and a "
                                     "drop of resin, and a new tree begins.";
constexpr const char* PlanterAntsText =
    "Effect: Unlock Planter Ants\n<size=90%>Ants can plant seeds too, if someone shows them how.";

// Fills in what both kinds of item share and leaves Unlocks and Upgrade for the caller. An item
// made here does nothing when bought until Unlock or Boost adds one of them. Every item starts as
// not unlocked and in the default state, so a fresh list carries no progress.
WispKnowledgeModel Item(int id, const char* name, const char* description, Amounts costs,
                        Amounts requirements, Forests forests) {
    WispKnowledgeModel item;
    item.ID = id;
    item.Name = name;
    item.Description = description;
    item.Costs = std::move(costs);
    item.Requirements = std::move(requirements);
    item.RequiredForest = std::move(forests);
    item.Unlocked = false;
    item.State = Model::GeneratorState::Default;
    return item;
}

// An item that makes a generator available once bought.
WispKnowledgeModel Unlock(int id, const char* name, const char* description, Amounts costs,
                          Amounts requirements, R generator, Forests forests = {}) {
    // The lists were taken by value and are handed on with move, so they must not be read after
    // this call.
    WispKnowledgeModel item =
        Item(id, name, description, std::move(costs), std::move(requirements), std::move(forests));
    UnlockModel unlock;
    unlock.UnlockedGenerator = generator;
    // Unlocks is a list, but an item made here holds exactly one generator in it and leaves
    // Upgrade untouched.
    item.Unlocks.push_back(std::move(unlock));
    return item;
}

// An item that multiplies what a generator produces.
WispKnowledgeModel Boost(int id, const char* name, const char* description, Amounts costs,
                         Amounts requirements, R generator, float multiplier,
                         std::optional<std::string> graphic = std::nullopt, Forests forests = {}) {
    WispKnowledgeModel item =
        Item(id, name, description, std::move(costs), std::move(requirements), std::move(forests));
    // The multiplier is stored as data and is not applied here. Several descriptions repeat it as
    // text, such as "x1.5" beside 1.5f, so a change to one needs the same change in the other.
    Model::UpgradeOffer upgrade;
    upgrade.Resource = generator;
    upgrade.Type = Model::UpgradeModel::UpgradeType::PRODUCTION;
    upgrade.Count = multiplier;
    // The price of a boost is the item's own Costs list, so the offer inside it carries no second
    // price.
    upgrade.Price = 0;
    // Without a graphic name the optional stays empty; nothing is substituted at this point.
    upgrade.CustomGraphicName = std::move(graphic);
    item.Upgrade = std::move(upgrade);
    return item;
}

std::vector<F> Only(F forest) {
    return {forest};
}

} // namespace

// Merges, then sorts. Regular and numbers that name no forest get the base list alone. For Burning
// the base list has 22 items and the forest list 3; item 52 is in both, so it is replaced and the
// result has 24 items. Lakes shares no id with the base list, so its 9 items make 31.
std::vector<WispKnowledgeModel> WispKnowledgeDefinition::PrepareWispKnowledge(F forestType) const {
    std::vector<WispKnowledgeModel> knowledge = DefaultWispKnowledges();

    // Guards the lookup below: the name table is indexed only for a defined forest, and any other
    // number is logged as digits.
    const bool named = Model::IsDefined(forestType);
    Engine::Log::Info("Preparing: " + (named
                                           ? std::string(Model::ForestTypeNames[static_cast<int>(forestType)])
                                           : std::to_string(static_cast<int>(forestType))));

    // Stays empty when the forest has no list of its own, and then the merge is skipped.
    std::optional<std::vector<WispKnowledgeModel>> forestList;
    switch (forestType) {
    case F::Burning:
        forestList = BurningKnowledge();
        break;
    case F::Storm:
        forestList = StormKnowledge();
        break;
    case F::Mangroves:
        forestList = MangrovesKnowledge();
        break;
    case F::Silent:
        forestList = SilentKnowledge();
        break;
    case F::Fairy:
        forestList = FairyKnowledge();
        break;
    case F::Lakes:
        forestList = LakesKnowledge();
        break;
    case F::Mountain:
        forestList = MountainKnowledge();
        break;
    case F::Regular:
        break;
    }
    // Must run before the sort, because items with new ids are appended at the end.
    if (forestList) ApplyWispKnowledges(knowledge, std::move(*forestList));

    // Puts appended items in their places: Storm's 44 to 48 are added behind 52 and move in front
    // of 49. It also moves base items written out of order, such as 49, which stands between 3 and
    // 4 in the source.
    std::stable_sort(knowledge.begin(), knowledge.end(),
                     [](const WispKnowledgeModel& a, const WispKnowledgeModel& b) { return a.ID < b.ID; });
    return knowledge;
}

// Overwrites whatever forest list an item already had. The forest functions call it after their
// last push_back, because an item added later would keep an empty list, which means every forest.
// An empty span would likewise open all items to every forest.
void WispKnowledgeDefinition::ApplyRequiredForest(std::vector<WispKnowledgeModel>& knowledges,
                                                  std::span<const F> forests) {
    for (WispKnowledgeModel& item : knowledges)
        item.RequiredForest = std::vector<F>(forests.begin(), forests.end());
}

// Changes baseList in place and returns a reference to that same list. A replacement is complete:
// nothing of the old item survives, neither its costs nor its forests. The additional items are
// taken by value so that they can be moved in.
std::vector<WispKnowledgeModel>&
WispKnowledgeDefinition::ApplyWispKnowledges(std::vector<WispKnowledgeModel>& baseList,
                                             std::vector<WispKnowledgeModel> additionals) {
    for (WispKnowledgeModel& additional : additionals) {
        // Searches the list as it stands now, including items appended in earlier rounds, so of
        // two additions with the same id the later one wins. The search is repeated each round
        // because push_back can invalidate older iterators.
        auto same = std::find_if(baseList.begin(), baseList.end(),
                                 [&](const WispKnowledgeModel& item) { return item.ID == additional.ID; });
        if (same != baseList.end())
            *same = std::move(additional);
        else
            baseList.push_back(std::move(additional));
    }
    return baseList;
}

// clang-format off
std::vector<WispKnowledgeModel> WispKnowledgeDefinition::DefaultWispKnowledges() {
    // Passed to many items below. The list is const and each call copies it, so one item's forests
    // can change without touching another's.
    const std::vector<F> regular = Only(F::Regular);
    // Four forests share item 6 as their way to MovingRoots. Regular uses item 5, Silent 22, Lakes
    // 41 and Storm 44, so each forest has exactly one item that unlocks it.
    const std::vector<F> movementForests = {F::Burning, F::Fairy, F::Mangroves, F::Mountain};
    // Lakes has its own cone and sapling items, 42 and 43, with other requirements. Adding Lakes
    // here would offer it both pairs.
    const std::vector<F> allButLakes = {F::Silent, F::Fairy, F::Mangroves, F::Mountain,
                                        F::Regular, F::Storm, F::Burning};
    // Mountain is left out because its item 33 unlocks PlanterAnt with Pine in place of Oak.
    // Burning has no item that unlocks PlanterAnt.
    const std::vector<F> planterForests = {F::Mangroves, F::Silent, F::Fairy, F::Lakes, F::Regular, F::Storm};

    std::vector<WispKnowledgeModel> list;
    // With no forest list given, the item is open to every forest. The same holds for items 1, 2,
    // 3, 49 and 50.
    list.push_back(Unlock(0, "Growing strategy",
                          "Effect: Unlock Root Cores\n<size=90%>No tree can stand without solid roots.",
                          {A(R::ForestEssence, 100)}, {A(R::Wisps, 1)}, R::RootCore));
    // The 15 Wisps required match the amount that triggers page 6 of the Regular story, which
    // hints at these workers.
    list.push_back(Unlock(1, "Hard Workers",
                          "Effect: Unlock Ants\n<size=90%>Tiny diggers will loosen the ground and bring me soil.",
                          {A(R::ForestEssence, 1500), A(R::Resin, 1000)}, {A(R::Wisps, 15)}, R::Ants));
    // Cost and requirement can lie far apart for the same resource: 1 Wisps meets the requirement,
    // while the cost is 100.
    list.push_back(Boost(2, "Wisp Understanding", "Wisps are fascintaing, I want to meet more of them",
                         {A(R::Wisps, 100), A(R::ForestEssence, 500)}, {A(R::Wisps, 1)}, R::Wisps, 2.0f,
                         "MoreWisps"));
    list.push_back(Boost(3, "Organised colony",
                         "Effect: Increase Ants efficiency x2\n<size=90%>With a queen to guide them, every ant "
                         "knows its trail.",
                         {A(R::Ants, 100), A(R::ForestEssence, 3000)}, {A(R::Ants, 1)}, R::Ants, 2.0f, "MoreAnts"));
    list.push_back(Boost(49, "Deep reaching roots",
                         "There is more fresh water deeper in a ground. Increase root efficiency x1.5",
                         {A(R::Soil, 500), A(R::ForestEssence, 1000)}, {A(R::Soil, 1)}, R::Root, 1.5f));
    // Requires 50 Ants, the amount that triggers page 8 of the Regular story, where the Leshen
    // makes this wish.
    list.push_back(Unlock(4, "Fulfill wish of the Leshen",
                          "Effect: Unlock Fruits\n<size=90%>The old guardian of these woods longs to taste fruit "
                          "again.",
                          {A(R::ForestEssence, 4500), A(R::Soil, 22000), A(R::Energy, 100000)}, {A(R::Ants, 50)},
                          R::Fruit, regular));
    // Same name and text as item 6, but priced in Fruit, which item 4 unlocks for Regular only.
    // Items 5 and 6 have separate forest lists, so no forest is offered both.
    list.push_back(Unlock(5, "Freedom of movement", MovementText, {A(R::Fruit, 100)}, {A(R::Fruit, 1)},
                          R::MovingRoots, regular));
    list.push_back(Unlock(6, "Freedom of movement", MovementText, {A(R::Soil, 500)}, {A(R::Soil, 1)},
                          R::MovingRoots, movementForests));
    list.push_back(Unlock(7, "Bring something new",
                          "Effect: Unlock Fruit Branches\n<size=90%>Fresh, juicy fruits is something long "
                          "forgotten in this forest",
                          {A(R::ForestEssence, 8000), A(R::Water, 100000), A(R::Energy, 80000)},
                          {A(R::Ants, 25), A(R::Fruit, 1)}, R::FruitBranch, regular));
    // A second boost for Ants beside item 3, with its own graphic. It is limited to Regular, since
    // it requires Fruit.
    list.push_back(Boost(8, "Hard workers, working harder",
                         "Effect: Increase Ants efficiency x1.5\n<size=90%>Fed with sweet fruit, my ants hurry "
                         "along their trails.",
                         {A(R::ForestEssence, 8000), A(R::Movement, 500)}, {A(R::Fruit, 1)}, R::Ants, 1.5f,
                         "FastAnts", regular));
    // Requires MovingRoots, so it follows whichever movement item the forest has: 5, 6, 22 or 44.
    list.push_back(Unlock(9, "Cones", ConesText, {A(R::ForestEssence, 10000)}, {A(R::MovingRoots, 1)}, R::Cone,
                          allButLakes));
    // The 6 MovingRoots in the cost equal the amount of page 11 in the Regular story and of a
    // Regular task.
    list.push_back(Unlock(10, "Saplings", SaplingsText,
                          {A(R::MovingRoots, 6), A(R::Seed, 2500), A(R::ForestEssence, 15000)}, {A(R::Seed, 1)},
                          R::Sapling, allButLakes));
    list.push_back(Boost(50, "Underground water caverns",
                         "Far below the roots lie quiet caverns full of water. Increase root efficiency x1.8",
                         {A(R::Soil, 20000), A(R::Ants, 100), A(R::ForestEssence, 20000)}, {A(R::Seed, 1)}, R::Root,
                         1.8f));
    // Both the cost and the requirement name Oak, so the item depends on oaks growing in the
    // forest.
    list.push_back(Unlock(11, "Planter Ants", PlanterAntsText,
                          {A(R::Sapling, 5), A(R::Oak, 2), A(R::ForestEssence, 20000)}, {A(R::Oak, 1)},
                          R::PlanterAnt, planterForests));
    list.push_back(Unlock(12, "Woodpeckers",
                          "Effect: Unlock Woodpeckers\n<size=90%>Sharp beaks will find the pests hiding under sick "
                          "bark.",
                          {A(R::ForestEssence, 1000)}, {A(R::TreeDisease, 1)}, R::Woodpecker, regular));
    list.push_back(Unlock(13, "Boars",
                          "Effect: Unlock Boars\n<size=90%>Acorns lie all over the ground, waiting for someone "
                          "hungry.",
                          {A(R::Acorn, 100), A(R::Fruit, 120), A(R::ForestEssence, 50000)}, {A(R::Oak, 1)}, R::Boar,
                          regular));
    // No custom graphic is wanted, but the forest list comes after it in the parameters, so an
    // explicit nullopt fills the gap.
    list.push_back(Boost(14, "Enchanted Root Cores", "Effect: Increase Root Core efficiency x2",
                         {A(R::Wisps, 220), A(R::ForestEssence, 100000)}, {A(R::Oak, 1)}, R::RootCore, 2.0f,
                         std::nullopt, regular));
    // Follows item 13, which unlocks Boar: 1 Boar meets the requirement, and the cost names 3.
    list.push_back(Unlock(15, "Boar Den",
                          "Effect: Unlock Boar Dens\n<size=90%>In a safe den under the oaks, boars will raise their "
                          "young.",
                          {A(R::Boar, 3), A(R::Fruit, 2000), A(R::ForestEssence, 100000)}, {A(R::Boar, 1)},
                          R::BoarDen, regular));
    list.push_back(Unlock(16, "Convince Leshen to help you", "Effect: (\?\?\?)", {A(R::ForestEssence, 500000)},
                          {A(R::ForestCurse, 1)}, R::ResetKnowledge, regular));
    list.push_back(Unlock(17, "Forest Formations",
                          "Effect: Unlock Forest Patches\n<size=90%>Oak by oak, the old forest can rise again.",
                          {A(R::RootCore, 50), A(R::Oak, 10), A(R::FruitBranch, 15), A(R::PlanterAnt, 2)},
                          {A(R::Sapling, 1)}, R::ForestPatch, regular));
    // Requires the ForestPatch that item 17 unlocks, although its id of 51 sorts it far behind
    // that item.
    list.push_back(Boost(51, "A little push", "Effect: Increase Movable Roots efficiency x2",
                         {A(R::Boar, 10), A(R::ForestEssence, 100000)}, {A(R::ForestPatch, 1)}, R::MovingRoots, 2.0f,
                         std::nullopt, regular));
    // Shares its id with an item of the Burning list. In Burning this entry is replaced, which
    // loses nothing there because it is limited to Regular.
    list.push_back(Boost(52, "A little water", "Effect: Increase Water income x2", {A(R::Water, 100000)},
                         {A(R::Root, 1)}, R::Water, 2.0f, std::nullopt, regular));
    return list;
}

// Adds two items and replaces one in the base list. The forest lists that the helpers leave empty
// are set together at the end.
std::vector<WispKnowledgeModel> WispKnowledgeDefinition::BurningKnowledge() {
    std::vector<WispKnowledgeModel> list;
    list.push_back(Unlock(18, "Fire Animals",
                          "Effect: Unlock Fire Squirrels\n<size=90%>Squirrels with embers in their fur, never afraid "
                          "of the flames.",
                          {A(R::Sapling, 5), A(R::Oak, 3), A(R::ForestEssence, 20000)}, {A(R::Oak, 1)},
                          R::FireSquirrel));
    // The one EternalFlameBranch given by page 4 of the Burning story covers both the requirement
    // and the cost.
    list.push_back(Unlock(19, "Forest needs the Goddess of Fire",
                          "Effect: Unlock The Fire Goddess\n<size=90%>Her presence will keep the life-giving fire "
                          "forever",
                          {A(R::EternalFlameBranch, 1)}, {A(R::EternalFlameBranch, 1)}, R::FireGoddess));
    // Takes the place of base item 52, so in this forest the id stands for a FireBranch boost
    // instead of a Water boost.
    list.push_back(Boost(52, "Energy is needed", "Effect: Increase Fire Branch efficiency x1.8",
                         {A(R::Fire, 10000), A(R::FireSquirrel, 1)}, {A(R::FireSquirrel, 1)}, R::FireBranch, 1.8f));
    static constexpr std::array forests{F::Burning};
    ApplyRequiredForest(list, forests);
    return list;
}

// The items unlock one another, but not in id order. Item 45 unlocks StormAbsorber, which 44
// requires for MovingRoots; those lead to the Cone of base item 9, and then 46, 47 and 48 follow
// in turn. Changing one requirement can cut off everything behind it.
std::vector<WispKnowledgeModel> WispKnowledgeDefinition::StormKnowledge() {
    std::vector<WispKnowledgeModel> list;
    list.push_back(Unlock(44, "Freedom of movement", MovementText, {A(R::Soil, 500)}, {A(R::StormAbsorber, 1)},
                          R::MovingRoots));
    list.push_back(Unlock(45, "Strange force",
                          "Effect: Unlock Storm Absorbers\n<size=90%>A strange force hums in the wisps' light, "
                          "strong enough to drink a lightning bolt.",
                          {A(R::ForestEssence, 1000), A(R::IonisedAir, 5000)}, {A(R::Wisps, 10)},
                          R::StormAbsorber));
    list.push_back(Unlock(46, "Strengthened Bark",
                          "Effect: Unlock Strengthened Bark\n<size=90%>Thick bark will not split under the next "
                          "lightning strike.",
                          {A(R::Movement, 100), A(R::Soil, 200)}, {A(R::Cone, 1)}, R::StrengthenedBark));
    list.push_back(Unlock(47, "Deep Roots",
                          "Effect: Unlock Deep Roots\n<size=90%>Roots reaching deep into the rock will hold me "
                          "steady in any wind.",
                          {A(R::Resin, 1000), A(R::ForestEssence, 2000)}, {A(R::StrengthenedBark, 1)},
                          R::DeepRoots));
    list.push_back(Unlock(48, "Resistant Leafs",
                          "Effect: Unlock Resistant Leafs\n<size=90%>Tough leaves that no gust of the storm can tear "
                          "away.",
                          {A(R::Acorn, 50), A(R::Seed, 2000)}, {A(R::DeepRoots, 1)}, R::ResistantLeafs));
    static constexpr std::array forests{F::Storm};
    ApplyRequiredForest(list, forests);
    return list;
}

std::vector<WispKnowledgeModel> WispKnowledgeDefinition::MangrovesKnowledge() {
    std::vector<WispKnowledgeModel> list;
    // Requires the MovingRoots that base item 6 unlocks in this forest.
    list.push_back(Unlock(29, "Purifying Roots",
                          "Effect: Unlock Purifying Roots\n<size=90%>Mangrove roots can drink muddy water and give "
                          "it back clear.",
                          {A(R::Ants, 50), A(R::Soil, 8000), A(R::Root, 100)}, {A(R::MovingRoots, 1)},
                          R::PurifyingRoots));
    // Starts a short chain: the Sapling comes from base item 10, and the Grass unlocked here is
    // what item 31 requires.
    list.push_back(Unlock(30, "Grass",
                          "Effect: Unlock Grass\n<size=90%>A green blanket will hold the wet ground together.",
                          {A(R::Sapling, 5), A(R::Seed, 50), A(R::Water, 250000)}, {A(R::Sapling, 1)}, R::Grass));
    list.push_back(Unlock(31, "Fragrant Herbs",
                          "Effect: Unlock Fragrant Herbs\n<size=90%>Their sweet scent will freshen the heavy air "
                          "above the water.",
                          {A(R::Grass, 10), A(R::ClearWater, 10000), A(R::Soil, 1000000)}, {A(R::Grass, 1)},
                          R::FragrantHerbs));
    // The one-element array converts to the span that the function takes, which copies the forest
    // into each item.
    static constexpr std::array forests{F::Mangroves};
    ApplyRequiredForest(list, forests);
    return list;
}

std::vector<WispKnowledgeModel> WispKnowledgeDefinition::SilentKnowledge() {
    std::vector<WispKnowledgeModel> list;
    list.push_back(Unlock(20, "First forest resident",
                          "Effect: Unlock Foxes\n<size=90%>This empty forest needs its first resident, someone quick "
                          "and clever.",
                          {A(R::ForestEssence, 500)}, {A(R::Wisps, 1)}, R::Fox));
    // Deer matter beyond this item: item 22 requires 1 of them before MovingRoots can be unlocked.
    list.push_back(Unlock(21, "Animals are still needed",
                          "Effect: Unlock Deer\n<size=90%>Gentle deer will wander between the old trunks and keep "
                          "the paths open.",
                          {A(R::ForestEssence, 4500), A(R::Soil, 15000), A(R::Energy, 100000)}, {A(R::Ants, 25)},
                          R::Deer));
    list.push_back(Unlock(22, "Freedom of movement", MovementText, {A(R::Soil, 500)}, {A(R::Deer, 1)},
                          R::MovingRoots));
    // Requires the same resource that it unlocks. The first DarkStone comes from exploring, as the
    // award of page 4 in the Silent story.
    list.push_back(Unlock(23, "Dark Stones",
                          "Effect: Unlock Dark Stones\n<size=90%>Cold stones sleep beneath the moss, older than any "
                          "tree here.",
                          {A(R::ForestEssence, 100000)}, {A(R::DarkStone, 1)}, R::DarkStone));
    // Requires 2 DarkStone, one more than the story page gives, and costs 5.
    list.push_back(Unlock(24, "Silent Fog",
                          "Effect: Unlock Silent Fog\n<size=90%>A soft fog can hush every sound before it reaches "
                          "the ancient trees.",
                          {A(R::DarkStone, 5), A(R::ForestEssence, 100000)}, {A(R::DarkStone, 2)}, R::SilentFog));
    static constexpr std::array forests{F::Silent};
    ApplyRequiredForest(list, forests);
    return list;
}

// Two lines meet at the portals. Ants lead to FairyDeer and then to Wolf, Oak leads to Stone, and
// item 28 costs some of all three.
std::vector<WispKnowledgeModel> WispKnowledgeDefinition::FairyKnowledge() {
    std::vector<WispKnowledgeModel> list;
    list.push_back(Unlock(25, "Deer",
                          "Effect: Unlock Deer\n<size=90%>Their enchanted antlers glow softly in the dusk.",
                          {A(R::ForestEssence, 4500), A(R::Resin, 10000), A(R::Energy, 100000)}, {A(R::Ants, 25)},
                          R::FairyDeer));
    list.push_back(Unlock(26, "Wolf", "Effect: Unlock Wolves\n<size=90%>A loyal pack will keep the fairy glades safe.",
                          {A(R::ForestEssence, 8000), A(R::Ants, 50), A(R::Soil, 30000)}, {A(R::FairyDeer, 1)},
                          R::Wolf));
    list.push_back(Unlock(27, "Stones",
                          "Effect: Unlock Stones\n<size=90%>Broken portals can be mended with good, solid stone.",
                          {A(R::Branch, 50), A(R::Seed, 1500), A(R::Oak, 2)}, {A(R::Oak, 1)}, R::Stone));
    list.push_back(Unlock(28, "Portals",
                          "Effect: Unlock Portals\n<size=90%>The old gateways flicker again, scattering fairy powder "
                          "as they open.",
                          {A(R::Stone, 3), A(R::Wolf, 5), A(R::FairyDeer, 5)}, {A(R::Stone, 1)}, R::Portals));
    static constexpr std::array forests{F::Fairy};
    ApplyRequiredForest(list, forests);
    return list;
}

std::vector<WispKnowledgeModel> WispKnowledgeDefinition::LakesKnowledge() {
    std::vector<WispKnowledgeModel> list;
    // The start of the forest's own chain: 25 Ants lead to Algaes, those to Stone, and Stone to
    // the Dam that item 42 requires for cones.
    list.push_back(Unlock(36, "Algae",
                          "Effect: Unlock Algae\n<size=90%>Small green lives spread across the still water of the "
                          "lake.",
                          {A(R::ForestEssence, 4500), A(R::Root, 200), A(R::Energy, 100000)}, {A(R::Ants, 25)},
                          R::Algaes));
    list.push_back(Unlock(37, "Algae Agglomeration",
                          "Effect: Unlock Algae Agglomerations\n<size=90%>Given time, algae gather into thick green "
                          "mats that grow on their own.",
                          {A(R::Algaes, 20)}, {A(R::Algaes, 2)}, R::AlgaeAgglomeration));
    list.push_back(Unlock(38, "Stones",
                          "Effect: Unlock Stones\n<size=90%>Heavy stones from the lake shore, just right for a dam.",
                          {A(R::Algaes, 10), A(R::Resin, 1000), A(R::Soil, 30000)}, {A(R::Algaes, 1)}, R::Stone));
    list.push_back(Unlock(39, "Dam",
                          "Effect: Unlock Dams\n<size=90%>A dam can hold the rising water back from the drowning "
                          "reeds.",
                          {A(R::Stone, 15), A(R::Algaes, 20), A(R::Soil, 1000)}, {A(R::Stone, 1)}, R::Dam));
    list.push_back(Unlock(40, "Tritons",
                          "Effect: Unlock Tritons\n<size=90%>The calm residents of the dark deeps may agree to share "
                          "their lake.",
                          {A(R::Water, 500000), A(R::Energy, 70000), A(R::WoodenPipes, 10)}, {A(R::Seed, 1)},
                          R::Tritons));
    // The 2 Tritons required equal the amount of page 5 in the Lakes story and of the last Lakes
    // task.
    list.push_back(Unlock(41, "Freedom of movement", MovementText, {A(R::Soil, 500)}, {A(R::Tritons, 2)},
                          R::MovingRoots));
    // Base item 9 would require MovingRoots, which Lakes reaches only after two Tritons. This
    // version requires a Dam instead.
    list.push_back(Unlock(42, "Cones", ConesText, {A(R::ForestEssence, 10000)}, {A(R::Dam, 1)}, R::Cone));
    list.push_back(Unlock(43, "Saplings", SaplingsText, {A(R::Ants, 100), A(R::Seed, 5000), A(R::ForestEssence, 25000)},
                          {A(R::Seed, 1)}, R::Sapling));
    // The text speaks of forest essence, but the multiplier is set on the Wisps generator, as in
    // item 2.
    list.push_back(Boost(53, "We need Forest Essence", "<size=80%>Effect: Increase Forest Essence income x2",
                         {A(R::Wisps, 50), A(R::Cone, 20)}, {A(R::Tritons, 1)}, R::Wisps, 2.0f));
    static constexpr std::array forests{F::Lakes};
    ApplyRequiredForest(list, forests);
    return list;
}

std::vector<WispKnowledgeModel> WispKnowledgeDefinition::MountainKnowledge() {
    std::vector<WispKnowledgeModel> list;
    list.push_back(Unlock(32, "Mole",
                          "Effect: Unlock Moles\n<size=90%>Little diggers can tunnel where my roots cannot reach.",
                          {A(R::ForestEssence, 2000), A(R::Water, 80000), A(R::Energy, 82000)}, {A(R::Ants, 25)},
                          R::Mole));
    // The counterpart of base item 11. That item stays in the merged list under its own id, but
    // its forest list does not name Mountain.
    list.push_back(Unlock(33, "Planter Ants", PlanterAntsText,
                          {A(R::Sapling, 5), A(R::Pine, 2), A(R::ForestEssence, 100000)}, {A(R::Pine, 1)},
                          R::PlanterAnt));
    // Rocks meet the requirement, and item 35 in turn requires 1 of the Herbs unlocked here and
    // costs 5.
    list.push_back(Unlock(34, "Herbs",
                          "Effect: Unlock Herbs\n<size=90%>Fragrant herbs cling to the slopes wherever a little soil "
                          "gathers between the rocks.",
                          {A(R::Leaf, 4000), A(R::Resin, 200)}, {A(R::Rocks, 1)}, R::Herbs));
    list.push_back(Unlock(35, "Mountain Goat",
                          "Effect: Unlock Mountain Goats\n<size=90%>Sure-footed goats can climb where no one else "
                          "dares.",
                          {A(R::Herbs, 5), A(R::Rocks, 500)}, {A(R::Herbs, 1)}, R::MountainGoat));
    static constexpr std::array forests{F::Mountain};
    ApplyRequiredForest(list, forests);
    return list;
}

// clang-format on

} // namespace Verdalune::Core
