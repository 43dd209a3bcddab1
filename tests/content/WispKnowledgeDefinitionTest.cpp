/*
 * Checks the knowledge catalogue that PrepareWispKnowledge builds for a forest: which ids it
 * holds, which of them the forest shows, and what each item carries. Lists are built through
 * Prepare, and the id checks compare them with spans put together by Range and Join. A built list
 * can hold items its forest doesn't show, so Admits applies the visibility rule separately. Ids,
 * counts and texts are literals here, so a change to the catalogue needs the matching change in
 * these tables.
 */
#include "content/WispKnowledgeDefinition.h"

#include "engine/core/Log.h"
#include "model/ForestResources.h"
#include "model/WispKnowledgeModel.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using Verdalune::Core::WispKnowledgeDefinition;
using Verdalune::Model::ForestType;
using Verdalune::Model::GeneratorState;
using Verdalune::Model::UpgradeType;
using Verdalune::Model::WispKnowledgeModel;
using F = ForestType;
using R = Verdalune::Model::ForestResources;

namespace {

// Loops over this array cover just the forests named in it. A new enumerator has to be added by
// hand, with its row in the case table and its entry in ownCounts.
constexpr F AllForests[] = {F::Regular, F::Burning, F::Storm, F::Mangroves,
                            F::Silent,  F::Fairy,   F::Lakes, F::Mountain};

// Builds quietly; the log line has a test of its own.
std::vector<WispKnowledgeModel> Prepare(F forest) {
    Verdalune::Engine::LogCapture quiet;
    return WispKnowledgeDefinition().PrepareWispKnowledge(forest);
}

// Building and showing are separate steps, so callers filter a built list with this. Regular, for
// example, is built with 22 items but shows 21, because the forests listed on item 6 don't include
// it.
bool Admits(const WispKnowledgeModel& item, F forest) {
    // No forests listed: shown everywhere.
    return item.RequiredForest.empty() || std::find(item.RequiredForest.begin(), item.RequiredForest.end(),
                                                    forest) != item.RequiredForest.end();
}

std::vector<int> Ids(const std::vector<WispKnowledgeModel>& list) {
    std::vector<int> ids;
    for (const auto& item : list)
        ids.push_back(item.ID);
    return ids;
}

// Gives a pointer into the caller's vector, or null when the id is missing. Pass a named vector
// that outlives the pointer; a temporary from Prepare would leave it dangling.
const WispKnowledgeModel* FindId(const std::vector<WispKnowledgeModel>& list, int id) {
    for (const auto& item : list)
        if (item.ID == id) return &item;
    return nullptr;
}

std::vector<int> Range(int from, int to) {
    std::vector<int> ids;
    for (int i = from; i <= to; ++i)
        ids.push_back(i);
    return ids;
}

// Appends the parts as given, without sorting or dropping duplicates. Expected ids are compared
// element by element, so the parts have to be written in ascending order.
std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

} // namespace

// Built is the 22 base items plus the forest's own: Lakes adds 36 to 43 and 53, nine in all,
// giving 31. Burning adds three but loses one base item, giving 24.
TEST(WispKnowledgeDefinition, BuildsEachForestSortedWithTheItemsItShows) {
    struct Case {
        F forest;
        std::size_t built;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {F::Regular, 22, Join({Range(0, 5), Range(7, 17), Range(49, 52)})},
        {F::Burning, 24, Join({Range(0, 3), {6, 9, 10, 18, 19, 49, 50, 52}})},
        {F::Storm, 27, Join({Range(0, 3), Range(9, 11), Range(44, 50)})},
        {F::Mangroves, 25, Join({Range(0, 3), {6}, Range(9, 11), Range(29, 31), {49, 50}})},
        {F::Silent, 27, Join({Range(0, 3), Range(9, 11), Range(20, 24), {49, 50}})},
        {F::Fairy, 26, Join({Range(0, 3), {6}, Range(9, 11), Range(25, 28), {49, 50}})},
        {F::Lakes, 31, Join({Range(0, 3), {11}, Range(36, 43), {49, 50, 53}})},
        {F::Mountain, 26, Join({Range(0, 3), {6, 9, 10}, Range(32, 35), {49, 50}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Verdalune::Model::ForestTypeNames[static_cast<int>(c.forest)]));
        const auto list = Prepare(c.forest);
        EXPECT_EQ(list.size(), c.built);
        const auto ids = Ids(list);
        // With greater_equal, the search stops at the first pair whose left id isn't below its
        // right one, so a repeated id fails as well as a misplaced one.
        EXPECT_TRUE(std::adjacent_find(ids.begin(), ids.end(), std::greater_equal<int>()) == ids.end())
            << "ids must be strictly ascending";
        std::vector<int> shown;
        for (const auto& item : list)
            if (Admits(item, c.forest)) shown.push_back(item.ID);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(WispKnowledgeDefinition, RegularHasTheBaseListAndTheCatalogueCoversEveryIdOnce) {
    EXPECT_EQ(Ids(Prepare(F::Regular)), Join({Range(0, 17), Range(49, 52)}));
    // The set merges the ids of all eight forests, so the comparison fails on a gap between 0 and
    // 53 or on an id outside that span.
    std::set<int> all;
    for (F forest : AllForests)
        for (int id : Ids(Prepare(forest)))
            all.insert(id);
    EXPECT_EQ(std::vector<int>(all.begin(), all.end()), Range(0, 53));
}

TEST(WispKnowledgeDefinition, ForestItemsCarryExactlyTheirOwnForest) {
    const auto base = Prepare(F::Regular);
    const std::map<F, int> ownCounts = {{F::Burning, 3}, {F::Storm, 5}, {F::Mangroves, 3}, {F::Silent, 5},
                                        {F::Fairy, 4},   {F::Lakes, 9}, {F::Mountain, 4}};
    for (F forest : AllForests) {
        if (forest == F::Regular) continue;
        SCOPED_TRACE(std::string(Verdalune::Model::ForestTypeNames[static_cast<int>(forest)]));
        int own = 0;
        for (const auto& item : Prepare(forest)) {
            // An id alone can't tell an own item from a base one: Burning's item 52 takes a base
            // id under another name. Comparing names too makes it count as Burning's own, beside
            // 18 and 19, which gives the expected three.
            const WispKnowledgeModel* baseItem = FindId(base, item.ID);
            if (baseItem && baseItem->Name == item.Name) continue; // a shared base item
            ++own;
            EXPECT_EQ(item.RequiredForest, std::vector<F>{forest}) << item.ID;
        }
        EXPECT_EQ(own, ownCounts.at(forest));
    }
}

// The size comes from 22 base items, minus the replaced one, plus three of Burning's own. The
// replacement keeps id 52, so it still sorts last, straight after 51.
TEST(WispKnowledgeDefinition, BurningReplacesTheLittleWaterInPlaceOfItsId) {
    const auto list = Prepare(F::Burning);
    ASSERT_EQ(list.size(), 24u);
    const WispKnowledgeModel& last = list.back();
    EXPECT_EQ(last.ID, 52);
    EXPECT_EQ(list[list.size() - 2].ID, 51);
    EXPECT_EQ(last.Name, "Energy is needed");
    ASSERT_TRUE(last.Upgrade.has_value());
    EXPECT_EQ(last.Upgrade->Resource, R::FireBranch);
    EXPECT_FLOAT_EQ(last.Upgrade->Count, 1.8f);
    EXPECT_EQ(
        std::count_if(list.begin(), list.end(), [](const auto& i) { return i.Name == "A little water"; }), 0);
}

TEST(WispKnowledgeDefinition, EveryItemHasOneEffectAndStartsUnbought) {
    std::set<std::string> graphics;
    for (F forest : AllForests) {
        for (const auto& item : Prepare(forest)) {
            SCOPED_TRACE(item.ID);
            const bool unlocks = !item.Unlocks.empty();
            // Comparing the two flags for inequality is an exclusive or: an item with both an
            // unlock and an upgrade fails, and so does one with neither.
            EXPECT_NE(unlocks, item.Upgrade.has_value()) << "exactly one effect";
            if (unlocks) {
                ASSERT_EQ(item.Unlocks.size(), 1u);
                EXPECT_FALSE(item.Unlocks.front().Requirements.has_value());
                EXPECT_NE(item.Unlocks.front().UnlockedGenerator, R::None);
            }
            if (item.Upgrade) {
                EXPECT_EQ(item.Upgrade->Type, UpgradeType::PRODUCTION);
                EXPECT_EQ(item.Upgrade->Price, 0);
                EXPECT_GT(item.Upgrade->Count, 1.0f);
                if (item.Upgrade->CustomGraphicName) graphics.insert(*item.Upgrade->CustomGraphicName);
            }
            EXPECT_FALSE(item.Unlocked);
            EXPECT_EQ(item.State, GeneratorState::Default);
            EXPECT_FALSE(item.Name.empty());
            EXPECT_GE(item.Costs.size(), 1u);
            EXPECT_LE(item.Costs.size(), 4u);
            EXPECT_EQ(item.Requirements.size(), item.ID == 7 ? 2u : 1u);
            for (const auto* amounts : {&item.Costs, &item.Requirements})
                for (const auto& a : *amounts) {
                    EXPECT_NE(a.Resource, R::None);
                    EXPECT_GT(a.Amount, 0.0);
                    EXPECT_EQ(a.Amount, std::floor(a.Amount));
                }
        }
    }
    EXPECT_EQ(graphics, (std::set<std::string>{"MoreWisps", "MoreAnts", "FastAnts"}));
}

TEST(WispKnowledgeDefinition, QuotedTextsAreExact) {
    struct Case {
        F forest;
        int id;
        const char* name;
        const char* description;
    };
    const char* movement =
        "Effect: Be able to move\n<size=90%>A tree dreaming of movement. Unusual don't you think?";
    // Texts are compared character by character, markup and spelling included. The escaped
    // question marks for item 16 keep a compiler with trigraphs turned on from reading two of them
    // and the bracket as one character.
    const Case cases[] = {
        {F::Regular, 0, "Growing strategy",
         "Effect: Unlock Root Cores\n<size=90%>No tree can stand without solid roots."},
        {F::Regular, 2, "Wisp Understanding", "Wisps are fascintaing, I want to meet more of them"},
        {F::Regular, 49, "Deep reaching roots",
         "There is more fresh water deeper in a ground. Increase root efficiency x1.5"},
        {F::Regular, 5, "Freedom of movement", movement},
        {F::Burning, 6, "Freedom of movement", movement},
        {F::Regular, 7, "Bring something new",
         "Effect: Unlock Fruit Branches\n<size=90%>Fresh, juicy fruits is something long forgotten in this "
         "forest"},
        {F::Regular, 16, "Convince Leshen to help you", "Effect: (\?\?\?)"},
        {F::Burning, 19, "Forest needs the Goddess of Fire",
         "Effect: Unlock The Fire Goddess\n<size=90%>Her presence will keep the life-giving fire forever"},
        {F::Burning, 52, "Energy is needed", "Effect: Increase Fire Branch efficiency x1.8"},
        {F::Lakes, 53, "We need Forest Essence", "<size=80%>Effect: Increase Forest Essence income x2"},
    };
    for (const Case& c : cases) {
        const auto list = Prepare(c.forest);
        const WispKnowledgeModel* item = FindId(list, c.id);
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(item->Name, c.name) << c.id;
        EXPECT_EQ(item->Description, c.description) << c.id;
    }
}

// Sorts items by id into two shapes. Outside the singleLine set, a text is an effect line, a line
// break with the size tag, then flavour without a further break. One id has the same shape in
// every forest, so 52 covers both the base item and Burning's replacement.
TEST(WispKnowledgeDefinition, EveryDescriptionFollowsTheTextRules) {
    // Single-line texts: flavour only (2), flavour ending with the effect (49, 50),
    // a bare effect (14, 16, 51, 52 and the forest items 52, 53).
    const std::set<int> singleLine = {2, 14, 16, 49, 50, 51, 52, 53};
    const std::string tag = "\n<size=90%>";
    std::map<std::string, std::set<std::string>> textsByName;
    for (F forest : AllForests) {
        for (const auto& item : Prepare(forest)) {
            SCOPED_TRACE(item.ID);
            const std::string& d = item.Description;
            ASSERT_FALSE(d.empty());
            EXPECT_EQ(d.find("  "), std::string::npos);
            EXPECT_NE(d.back(), ' ');
            // Collects the distinct texts under each name. The check after the loops wants exactly
            // one, so a shared name that has gone from the catalogue fails too, as its set is
            // empty.
            textsByName[item.Name].insert(d);
            if (singleLine.count(item.ID)) {
                EXPECT_EQ(d.find('\n'), std::string::npos);
            } else {
                const auto split = d.find(tag);
                ASSERT_NE(split, std::string::npos) << d;
                EXPECT_EQ(d.rfind("Effect: ", 0), 0u) << d;
                EXPECT_GT(split, std::string("Effect: ").size());
                EXPECT_GT(d.size(), split + tag.size());
                EXPECT_EQ(d.find('\n', split + 1), std::string::npos);
            }
            if (item.Upgrade && item.ID != 2) {
                // The effect names the multiplier last.
                const std::string effect = d.substr(0, d.find(tag));
                // For a single-line text find gives npos, so substr keeps the whole of it. A
                // stream prints floats without trailing zeros: 1.8f becomes " x1.8" and 2.0f
                // becomes " x2", the form the texts use.
                std::ostringstream multiplier;
                multiplier << " x" << item.Upgrade->Count;
                const std::string m = multiplier.str();
                EXPECT_TRUE(effect.size() >= m.size() &&
                            effect.compare(effect.size() - m.size(), m.size(), m) == 0)
                    << d << " should name" << m;
            }
        }
    }
    // Items sharing a name tell the same story, whichever forest they belong to.
    for (const char* shared : {"Freedom of movement", "Cones", "Saplings", "Planter Ants"})
        EXPECT_EQ(textsByName[shared].size(), 1u) << shared;
}

// Read with the shown lists in the first test, these ids give each forest one such item: Regular
// 5, Silent 22, Lakes 41, Storm 44, and 6 for Burning, Mangroves, Fairy and Mountain.
TEST(WispKnowledgeDefinition, FreedomOfMovementNamesFiveItems) {
    std::set<int> ids;
    for (F forest : AllForests)
        for (const auto& item : Prepare(forest))
            if (item.Name == "Freedom of movement") ids.insert(item.ID);
    EXPECT_EQ(ids, (std::set<int>{5, 6, 22, 41, 44}));
}

// The order of the three builds matters: untouched is made before first is altered, second
// afterwards. If builds shared data, an altered field would turn up in second.
TEST(WispKnowledgeDefinition, EachCallBuildsIndependentObjects) {
    auto first = Prepare(F::Lakes);
    const auto untouched = Prepare(F::Lakes);
    for (auto& item : first) {
        item.Unlocked = true;
        item.Costs.front().Amount = -1;
        item.RequiredForest.push_back(F::Storm);
        if (!item.Unlocks.empty()) item.Unlocks.front().UnlockedGenerator = R::None;
        if (item.Upgrade) item.Upgrade->Count = 99.0f;
    }
    const auto second = Prepare(F::Lakes);
    ASSERT_EQ(second.size(), untouched.size());
    for (std::size_t i = 0; i < second.size(); ++i) {
        SCOPED_TRACE(second[i].ID);
        EXPECT_FALSE(second[i].Unlocked);
        EXPECT_EQ(second[i].Costs, untouched[i].Costs);
        EXPECT_EQ(second[i].RequiredForest, untouched[i].RequiredForest);
        EXPECT_EQ(second[i].Upgrade, untouched[i].Upgrade);
        if (!second[i].Unlocks.empty()) {
            EXPECT_NE(second[i].Unlocks.front().UnlockedGenerator, R::None);
        }
    }
}

// Calls the definition directly because Prepare puts a LogCapture of its own around the build. The
// value 42 has no enumerator, so the log line shows its number instead of a name.
TEST(WispKnowledgeDefinition, LogsTheForestItPrepares) {
    struct Case {
        F forest;
        const char* line;
    };
    for (const Case& c : {Case{F::Mountain, "Preparing: Mountain"}, Case{F::Regular, "Preparing: Regular"},
                          Case{static_cast<F>(42), "Preparing: 42"}}) {
        Verdalune::Engine::LogCapture capture;
        const auto list = WispKnowledgeDefinition().PrepareWispKnowledge(c.forest);
        EXPECT_TRUE(capture.Contains(c.line)) << c.line;
        EXPECT_FALSE(list.empty());
    }
}

// Tries one value past the enumerators and one below zero, so neither end may be used unchecked as
// an index.
TEST(WispKnowledgeDefinition, AForestOutsideTheEnumerationGetsTheBaseList) {
    EXPECT_EQ(Ids(Prepare(static_cast<F>(42))), Ids(Prepare(F::Regular)));
    EXPECT_EQ(Ids(Prepare(static_cast<F>(-1))), Ids(Prepare(F::Regular)));
}
