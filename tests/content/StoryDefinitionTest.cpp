/*
 * Checks the story table that StoryDefinition builds against literal expectations kept in each
 * test: page counts, ids, pictures, prerequisites, triggers, awards and a few exact texts. Nearly
 * every test calls GenerateStory for a local copy, then walks it forest by forest or fetches one
 * page by its id through Page. Exceptions to a general rule, such as the repeated Burning picture
 * or the Storm page that takes something away, sit beside the rule, so a deliberate change to the
 * table has to be repeated here. The last two tests cover mutation of a returned table and forest
 * numbers outside the enumeration.
 */
#include "content/StoryDefinition.h"

#include "model/ForestResources.h"
#include "model/StoryModel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

using Verdalune::Core::StoryDefinition;
using Verdalune::Model::ForestType;
using Verdalune::Model::ResourceModel;
using Verdalune::Model::StoryModel;
using F = ForestType;
using R = Verdalune::Model::ForestResources;

namespace {

// The enum value indexes the name array directly, so only a real forest may be passed. The test
// that uses 8 and -3 never calls this.
std::string Name(F forest) {
    return std::string(Verdalune::Model::ForestTypeNames[static_cast<int>(forest)]);
}

// Looks a page up by its id, which counts from 1, so id 16 is read from index 15. The result
// refers into the caller's table, which must outlive it.
const StoryModel& Page(const StoryDefinition::Stories& stories, F forest, int id) {
    static const StoryModel missing;
    const auto* list = stories.Find(forest);
    if (!list || id < 1 || id > static_cast<int>(list->size())) {
        // ADD_FAILURE marks the test failed and carries on, since the fatal ASSERT macros can't be
        // used in a function that returns a value. The static blank page gives the caller a valid
        // reference to go on comparing.
        ADD_FAILURE() << "no page " << id << " in " << Name(forest);
        return missing;
    }
    return (*list)[static_cast<std::size_t>(id - 1)];
}

} // namespace

TEST(StoryDefinition, EveryForestHasItsPagesNumberedInOrder) {
    const auto stories = StoryDefinition::GenerateStory();
    // The rows are in the order in which iteration must deliver the forests, because the loop
    // below pairs them by position. Reordering them changes what is tested.
    const std::vector<std::pair<F, std::size_t>> expected = {
        {F::Regular, 18},  {F::Burning, 5},  {F::Silent, 5}, {F::Fairy, 5},
        {F::Mangroves, 4}, {F::Mountain, 5}, {F::Lakes, 6},  {F::Storm, 6},
    };
    // Fatal, because a longer table would make expected[i] read past the end of the list.
    ASSERT_EQ(stories.Count(), expected.size());
    std::size_t i = 0, total = 0;
    for (const auto& [forest, pages] : stories) {
        SCOPED_TRACE(Name(forest));
        EXPECT_EQ(forest, expected[i].first) << "filled in catalogue order";
        ASSERT_EQ(pages.size(), expected[i].second);
        for (std::size_t k = 0; k < pages.size(); ++k)
            EXPECT_EQ(pages[k].Id, static_cast<int>(k + 1));
        total += pages.size();
        ++i;
    }
    // The eight counts add up: 18 + 5 + 5 + 5 + 4 + 5 + 6 + 6 = 54.
    EXPECT_EQ(total, 54u);
}

TEST(StoryDefinition, PicturesAreNamedAfterTheForest) {
    const auto stories = StoryDefinition::GenerateStory();
    std::set<std::string> pictures;
    for (const auto& [forest, pages] : stories) {
        // Picture names use the forest name in lower case, so Regular page 4 expects
        // regular_story4. The cast to unsigned char in the loop is needed because tolower is
        // undefined for negative values other than EOF.
        std::string prefix = Name(forest);
        for (char& c : prefix)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        prefix += "_story";
        for (const StoryModel& page : pages) {
            // Burning shows its first picture twice.
            const int picture = forest == F::Burning && page.Id > 1 ? page.Id - 1 : page.Id;
            // In Burning, pages 1 and 2 both expect burning_story1, and page 5 expects
            // burning_story4.
            EXPECT_EQ(page.ImageName, prefix + std::to_string(picture));
            pictures.insert(page.ImageName);
        }
    }
    // One less than the 54 pages, since the repeated Burning picture enters the set once. Two
    // forests sharing a picture would lower it further.
    EXPECT_EQ(pictures.size(), 53u);
}

TEST(StoryDefinition, EachPageRequiresTheOneBeforeUnlessTheStoryBranches) {
    const auto stories = StoryDefinition::GenerateStory();
    // Burning page 2 needs no earlier page. Regular pages 15 and 16 both follow 13, as page 14
    // does by the general rule, so the three branch from the same point, and page 17 goes on from
    // 16.
    const std::map<std::pair<F, int>, std::vector<int>> exceptions = {
        {{F::Burning, 2}, {}},
        {{F::Regular, 15}, {13}},
        {{F::Regular, 16}, {13}},
    };
    for (const auto& [forest, pages] : stories) {
        for (const StoryModel& page : pages) {
            SCOPED_TRACE(Name(forest) + " " + std::to_string(page.Id));
            auto it = exceptions.find({forest, page.Id});
            // The exceptions are consulted first, then page 1 requires nothing, and any other page
            // requires its predecessor, so page 5 expects {4}.
            const std::vector<int> expected = it != exceptions.end() ? it->second
                                              : page.Id == 1         ? std::vector<int>{}
                                                                     : std::vector<int>{page.Id - 1};
            EXPECT_EQ(page.RequiredStories, expected);
        }
    }
}

TEST(StoryDefinition, TriggersAndAwardsFollowTheExploreRules) {
    const auto stories = StoryDefinition::GenerateStory();
    // These are the pages without a trigger. StoryAndKnowledgeLinksTest compares the same set with
    // storiesUnlockedByFH in the forest table, so a change here has to agree with that table too.
    const std::map<F, std::vector<int>> explorePages = {
        {F::Regular, {14, 15, 16}}, {F::Burning, {4}},  {F::Silent, {4}}, {F::Fairy, {5}},
        {F::Mangroves, {4}},        {F::Mountain, {4}}, {F::Lakes, {6}},  {F::Storm, {5, 6}},
    };
    for (const auto& [forest, pages] : stories) {
        std::vector<int> explore;
        for (const StoryModel& page : pages) {
            SCOPED_TRACE(Name(forest) + " " + std::to_string(page.Id));
            if (page.StoryTriggers.empty()) {
                explore.push_back(page.Id);
            } else {
                ASSERT_EQ(page.StoryTriggers.size(), 1u);
                const ResourceModel& t = page.StoryTriggers.front();
                EXPECT_NE(t.Resource, R::None);
                // Equality with its own floor means the amount is a whole number.
                EXPECT_EQ(t.Amount, std::floor(t.Amount));
                // Only a first page may ask for zero, which lets it trigger at once; the check
                // after the loop requires exactly Water 0 there.
                EXPECT_GE(t.Amount, page.Id == 1 ? 0.0 : 1.0);
                EXPECT_TRUE(page.Awards.empty()) << "only explore pages pay";
            }
            // An explore page may have no award at all, but where one exists it must be a single
            // gain or loss of one unit.
            if (!page.Awards.empty()) {
                ASSERT_EQ(page.Awards.size(), 1u);
                const ResourceModel& a = page.Awards.front();
                EXPECT_EQ(std::fabs(a.Amount), 1.0);
                const bool takesAway = forest == F::Storm && page.Id == 5;
                // Compares two booleans, so it fails both when Storm page 5 gives something and
                // when another page takes something away.
                EXPECT_EQ(a.Amount < 0, takesAway);
            }
        }
        EXPECT_EQ(explore, explorePages.at(forest)) << Name(forest);
        EXPECT_EQ(pages.front().StoryTriggers, std::vector<ResourceModel>{ResourceModel(R::Water, 0)});
    }
}

TEST(StoryDefinition, TheLastPageOpensTheWayOnWhereTheStorySaysSo) {
    const auto stories = StoryDefinition::GenerateStory();
    const std::set<F> givesTravel = {F::Fairy, F::Mangroves, F::Lakes, F::Storm};
    for (const auto& [forest, pages] : stories) {
        const StoryModel& last = pages.back();
        // The empty check must come first, because front() on an empty vector is undefined. Last
        // pages with a trigger, such as Regular 18, have no awards and so give false.
        const bool travel =
            !last.Awards.empty() && last.Awards.front() == ResourceModel(R::ResetKnowledge, 1);
        EXPECT_EQ(travel, givesTravel.count(forest) == 1) << Name(forest);
    }
    // The awards that move the story on.
    EXPECT_EQ(Page(stories, F::Regular, 16).Awards,
              std::vector<ResourceModel>{ResourceModel(R::ForestCurse, 1)});
    // Page 17 waits for exactly what page 16 awards, one ForestCurse. Changing the resource or
    // amount on one side alone could leave the story stuck.
    EXPECT_EQ(Page(stories, F::Regular, 17).StoryTriggers,
              std::vector<ResourceModel>{ResourceModel(R::ForestCurse, 1)});
    EXPECT_EQ(Page(stories, F::Burning, 4).Awards,
              std::vector<ResourceModel>{ResourceModel(R::EternalFlameBranch, 1)});
    EXPECT_EQ(Page(stories, F::Storm, 5).Awards,
              std::vector<ResourceModel>{ResourceModel(R::StormAbsorber, -1)});
}

TEST(StoryDefinition, QuotedPagesAreExact) {
    struct Case {
        F forest;
        int id;
        const char* picture;
        const char* text;
    };
    // Texts are compared character by character, including unusual wording, size tags and the
    // space after the line break in Regular page 4. Correcting a text in the table means changing
    // it here as well.
    const Case cases[] = {
        {F::Regular, 1, "regular_story1",
         "I'm awaken, where am I?\n<size=80%>So much thirst... I need water"},
        {F::Regular, 4, "regular_story4",
         "Is it fire between trees? It's moving...\n Is it watching me? Come here little wisp"},
        {F::Regular, 16, "regular_story16",
         "That was a mistake, huge mistake. What's happening to me?! I feel terrible weakness"},
        {F::Burning, 2, "burning_story1",
         "Trees here live in a balance between water in a ground and fire on the leafs. We need more fire!"},
        {F::Burning, 4, "burning_story3",
         "We've managed to create Eternal Fire Branch! Let's ask Goddess for help."},
        {F::Storm, 5, "storm_story5",
         "It's time to get rid of this pillar. Aaaahh.. it is so painful, i hope it'll work..."},
        {F::Fairy, 5, "fairy_story5", "Portals are fixed! King and Queen of the forest are really grateful."},
    };
    const auto stories = StoryDefinition::GenerateStory();
    for (const Case& c : cases) {
        const StoryModel& page = Page(stories, c.forest, c.id);
        EXPECT_EQ(page.ImageName, c.picture);
        EXPECT_EQ(page.Description, c.text);
    }
}

TEST(StoryDefinition, EveryPageTellsSomethingOfItsOwn) {
    const auto stories = StoryDefinition::GenerateStory();
    std::set<std::string> texts;
    std::size_t pages = 0;
    for (const auto& [forest, list] : stories) {
        for (const StoryModel& page : list) {
            SCOPED_TRACE(Name(forest) + " " + std::to_string(page.Id));
            const std::string& d = page.Description;
            // Fatal, because front() and back() below are undefined on an empty string.
            ASSERT_FALSE(d.empty());
            EXPECT_NE(d.front(), ' ');
            EXPECT_NE(d.back(), ' ');
            EXPECT_EQ(d.find("  "), std::string::npos);
            texts.insert(d);
            ++pages;
            // A second line is drawn smaller, except on the one page written with a plain break.
            const auto br = d.find('\n');
            // For Regular page 1 the part after the break starts with the 80% size tag, so it
            // passes. rfind with position 0 can match only at the start, which makes it a prefix
            // test.
            if (br != std::string::npos && !(forest == F::Regular && page.Id == 4)) {
                const std::string rest = d.substr(br + 1);
                EXPECT_TRUE(rest.rfind("<size=80%>", 0) == 0 || rest.rfind("<size=90%>", 0) == 0) << d;
                EXPECT_EQ(rest.find('\n'), std::string::npos);
            }
        }
    }
    // The set drops duplicates while the counter doesn't, so one repeated text makes the two
    // numbers differ.
    EXPECT_EQ(texts.size(), pages) << "no page repeats another";
}

TEST(StoryDefinition, EachCallBuildsIndependentPages) {
    // Damages one table in several ways, then builds another and expects the original values. It
    // would fail if pages were shared between calls, for example through a cached table handed out
    // by reference.
    auto first = StoryDefinition::GenerateStory();
    for (auto& [forest, pages] : first)
        for (StoryModel& page : pages) {
            page.Description.clear();
            page.RequiredStories.push_back(99);
            if (!page.Awards.empty()) page.Awards.front().Amount = 1000;
        }
    // Done after the loop, so that no list is emptied while its pages are still being visited.
    first.Find(F::Lakes)->clear();
    const auto second = StoryDefinition::GenerateStory();
    EXPECT_EQ(second.Find(F::Lakes)->size(), 6u);
    EXPECT_FALSE(Page(second, F::Regular, 1).Description.empty());
    EXPECT_TRUE(Page(second, F::Regular, 1).RequiredStories.empty());
    EXPECT_EQ(Page(second, F::Fairy, 5).Awards.front().Amount, 1.0);
    EXPECT_EQ(StoryDefinition::ForestStory(F::Burning).size(), 5u);
}

// A number that names no forest gives an empty list. PrepareTasks answers the same two numbers
// differently, with the Regular list.
TEST(StoryDefinition, AForestOutsideTheEnumerationHasNoPages) {
    EXPECT_TRUE(StoryDefinition::ForestStory(static_cast<F>(8)).empty());
    EXPECT_TRUE(StoryDefinition::ForestStory(static_cast<F>(-3)).empty());
}
