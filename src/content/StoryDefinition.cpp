/*
 * Builds the story pages of every forest from tables written directly in the source. Each table
 * function passes its rows to one shared builder that turns them into page objects; ForestStory
 * picks the table of one forest, and GenerateStory calls it for all eight. Nothing here tracks the
 * player's progress, and no changeable state survives between calls. Page ids count within one
 * forest, so required pages refer to rows of the same table. Wisp items and tasks name many of the
 * same resources, sometimes with the same amounts, so a changed story step may need matching
 * changes there.
 */
#include "content/StoryDefinition.h"

#include "model/ResourceModel.h"

#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <utility>

namespace Verdalune::Core {

namespace {

using Model::ResourceModel;
using Model::StoryModel;
using R = Model::ForestResources;
using F = Model::ForestType;
using Line = std::optional<ResourceModel>;

// A page becomes due when the balance reaches this.
Line When(R resource, double amount) {
    // The optional is always filled here, so an amount of 0 still counts as a trigger:
    // When(R::Water, 0) is met by a balance of zero, which makes it the opening trigger of each
    // forest's page 1.
    return ResourceModel(resource, amount);
}
// Only exploring the forest's catastrophe reveals the page.
constexpr std::nullopt_t Explore = std::nullopt;
// Added to the balance when the page is shown; negative takes away.
Line Gives(R resource, double amount) {
    // A trigger and an award share one type, so only the column order in a Row tells them apart:
    // trigger first, then award.
    return ResourceModel(resource, amount);
}

// Filled by position from the tables, so moving a field changes the meaning of every row. Empty
// braces leave a column empty: no required pages, or no award.
struct Row {
    int id;
    // Separate from the id because pages may share a picture. Burning pages 1 and 2 both use
    // picture 1, so its page 5 uses picture 4.
    int picture;
    // Ids from the same table. Braces prefer the initializer-list constructor, so {13} is a list
    // holding the one id 13, not a list of thirteen entries.
    std::vector<int> required;
    Line trigger;
    Line award;
    const char* text;
};

// The forest's number indexes the name table without a check, so it must be one of the named
// forests. An entry "Burning" gives "burning_story", and Build appends the picture number.
std::string PicturePrefix(F forest) {
    std::string name(Model::ForestTypeNames[static_cast<int>(forest)]);
    // tolower accepts only EOF and values that fit an unsigned char, so a char that may be
    // negative is cast before the call.
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name + "_story";
}

// Takes the rows by value so their lists can be moved into the pages. The result keeps the order
// of the table.
std::vector<StoryModel> Build(F forest, std::vector<Row> rows) {
    const std::string prefix = PicturePrefix(forest);
    std::vector<StoryModel> pages;
    pages.reserve(rows.size());
    for (Row& row : rows) {
        StoryModel page;
        page.Id = row.id;
        page.ImageName = prefix + std::to_string(row.picture);
        page.Description = row.text;
        page.RequiredStories = std::move(row.required);
        // Left empty where the page has none.
        if (row.trigger) page.StoryTriggers.push_back(*row.trigger);
        // A page stores lists, but a row has room for one trigger and one award, so each list ends
        // up with one entry or none.
        if (row.award) page.Awards.push_back(*row.award);
        pages.push_back(std::move(page));
    }
    return pages;
}

// clang-format off
// One row per page: id, picture number, required pages, trigger, award, text.
std::vector<StoryModel> RegularStory() {
    // Pages 2 to 13 each wait for the page before them. Pages 14, 15 and 16 all require only 13,
    // so they do not wait for one another. Page 16 gives 1 ForestCurse, exactly the amount that
    // triggers page 17, and wisp item 16 asks for the same 1 before it unlocks the ResetKnowledge
    // that page 18 waits for.
    return Build(F::Regular, {
        {1, 1, {}, When(R::Water, 0), {},
         "I'm awaken, where am I?\n<size=80%>So much thirst... I need water"},
        {2, 2, {1}, When(R::Root, 10), {},
         "My roots drink on their own now. I can feel the ground around me waking up."},
        {3, 3, {2}, When(R::Leaf, 10), {},
         "My first leaves open to the light. Water alone was not enough, but now I can gather energy too."},
        {4, 4, {3}, When(R::Wisps, 1), {},
         "Is it fire between trees? It's moving...\n Is it watching me? Come here little wisp"},
        {5, 5, {4}, When(R::Wisps, 10), {},
         "More wisps gather around me, leaving forest essence wherever they pass. They whisper of knowledge long "
         "forgotten."},
        {6, 6, {5}, When(R::Wisps, 15), {},
         "The wisps trust me now. They tell of tiny workers who could turn the hard ground into soil."},
        {7, 7, {6}, When(R::Ants, 30), {},
         "Ants are busy everywhere, digging and carrying. The forest floor is alive again."},
        {8, 8, {7}, When(R::Ants, 50), {},
         "All this work has woken someone old: the Leshen, guardian of these woods. He wishes to taste fruit once "
         "more."},
        {9, 9, {8}, When(R::Fruit, 1), {},
         "My first fruit, sweet and heavy. The Leshen smiles, for this forest has not borne fruit for ages."},
        {10, 10, {9}, When(R::MovingRoots, 1), {},
         "I moved! Only a little, but a tree that can walk can reach much further."},
        {11, 11, {10}, When(R::MovingRoots, 6), {},
         "With every step I see more of the forest. Bare ground lies everywhere, waiting for new trees."},
        {12, 12, {11}, When(R::Sapling, 1), {},
         "My first sapling is in the ground. One day it will grow into a mighty oak."},
        {13, 13, {12}, When(R::PlanterAnt, 1), {},
         "The ants have learned to plant for me, and the forest grows stronger every day. Soon I can reach the "
         "place where it all went wrong."},
        {14, 14, {13}, Explore, {},
         "At last I reached the heart of the catastrophe. The ground is black and cold, and nothing grows here."},
        {15, 15, {13}, Explore, {},
         "In the middle lies an ancient stone heart, cracked but still warm. If I give it my strength, maybe it "
         "will beat again."},
        {16, 16, {13}, Explore, Gives(R::ForestCurse, 1),
         "That was a mistake, huge mistake. What's happening to me?! I feel terrible weakness"},
        {17, 17, {16}, When(R::ForestCurse, 1), {},
         "A curse creeps through my roots and my leaves are turning grey. Only the Leshen may know how to lift it, "
         "if I can convince him to help."},
        {18, 18, {17}, When(R::ResetKnowledge, 1), {},
         "The Leshen shared his ancient knowledge: a spirit can leave a withering forest and wake again in "
         "another. It's time to travel."},
    });
}

std::vector<StoryModel> BurningStory() {
    // Page 2 requires no page, so it can become due without page 1, and the chain of 3, 4 and 5
    // hangs on page 2. Page 4 gives the single EternalFlameBranch that wisp item 19 names as its
    // cost and its requirement; that item unlocks the FireGoddess page 5 waits for.
    return Build(F::Burning, {
        {1, 1, {}, When(R::Water, 0), {},
         "I woke among glowing embers, in a forest that burns but never turns to ash.\n<size=80%>Even here my roots "
         "need water."},
        {2, 1, {}, When(R::Fire, 10), {},
         "Trees here live in a balance between water in a ground and fire on the leafs. We need more fire!"},
        {3, 2, {2}, When(R::FireproofBark, 1), {},
         "The flames only harden my new bark, and the embers can't hurt me now. The smoke carries an old legend of "
         "a Fire Goddess who once kept this forest in balance."},
        {4, 3, {3}, Explore, Gives(R::EternalFlameBranch, 1),
         "We've managed to create Eternal Fire Branch! Let's ask Goddess for help."},
        {5, 4, {4}, When(R::FireGoddess, 1), {},
         "The Fire Goddess has come! Her warmth settles over the trees, and water and fire live in balance again."},
    });
}

std::vector<StoryModel> SilentStory() {
    // The one DarkStone from page 4 matches the requirement of wisp item 23, which unlocks the
    // DarkStone generator. Without this award that item would ask for the very resource it
    // unlocks.
    return Build(F::Silent, {
        {1, 1, {}, When(R::Water, 0), {},
         "This forest should be silent, yet harsh noises echo between its ancient trees.\n<size=80%>I can hear "
         "their old trunks cracking."},
        {2, 2, {1}, When(R::Fox, 1), {},
         "A fox! The first resident of this empty forest, and its soft steps are the only sound I'm glad to hear."},
        {3, 3, {2}, When(R::Deer, 1), {},
         "Deer wander between the old trunks now. But the noise still rolls through the forest, and the ancient "
         "trees suffer."},
        {4, 4, {3}, Explore, Gives(R::DarkStone, 1),
         "Deep in the forest I found a dark stone that swallows every sound around it. Maybe such stones can bring "
         "the silence back."},
        {5, 5, {4}, When(R::SilentFog, 1), {},
         "A soft fog rises from the dark stones and hushes every noise. The ancient trees can finally rest."},
    });
}

std::vector<StoryModel> FairyStory() {
    // The closing page gives ResetKnowledge itself, as the last pages of Mangroves, Lakes and
    // Storm do. No Regular page gives it; there wisp item 16 unlocks its generator.
    return Build(F::Fairy, {
        {1, 1, {}, When(R::Water, 0), {},
         "This forest glows even in the dark, but its light is fading.\n<size=80%>Fairy lights flicker weakly "
         "between the leaves."},
        {2, 2, {1}, When(R::Wisps, 1), {},
         "A wisp again, shimmering in every colour. It tells me of broken portals and of the King and Queen who "
         "rule this forest."},
        {3, 3, {2}, When(R::FairyDeer, 1), {},
         "A deer with enchanted antlers came to me. Wherever it walks, the moss begins to glow again."},
        {4, 4, {3}, When(R::Portals, 1), {},
         "The first portal flickers open and fairy powder drifts out of it. With enough of it, this forest could "
         "heal."},
        {5, 5, {4}, Explore, Gives(R::ResetKnowledge, 1),
         "Portals are fixed! King and Queen of the forest are really grateful."},
    });
}

std::vector<StoryModel> MangrovesStory() {
    // Page 3 waits for PurifyingRoots, which wisp item 29 unlocks and which itself asks for 1
    // MovingRoots.
    return Build(F::Mangroves, {
        {1, 1, {}, When(R::Water, 0), {},
         "My roots stand in water again, but it is muddy and still.\n<size=80%>I must find a way to drink it."},
        {2, 2, {1}, When(R::Bark, 1), {},
         "New bark grows over my wet wood and keeps the salt and the mud away."},
        {3, 3, {2}, When(R::PurifyingRoots, 1), {},
         "My mangrove roots filter the murky water, and wherever they grow it runs clear again."},
        {4, 4, {3}, Explore, Gives(R::ResetKnowledge, 1),
         "The water is clean and the air smells of sweet herbs: the mangroves breathe again. Their thanks give me "
         "the strength to travel on."},
    });
}

std::vector<StoryModel> MountainStory() {
    // Page 4 gives the Giant instead of waiting for one, and page 5 requires page 4, so the last
    // page cannot come before the exploring.
    return Build(F::Mountain, {
        {1, 1, {}, When(R::Water, 0), {},
         "Bare rocks and steep slopes all around me.\n<size=80%>The ground feels warm, as if something sleeps "
         "beneath it."},
        {2, 2, {1}, When(R::Wisps, 1), {},
         "A wisp led me along the slopes and told me an old tale: a Giant lies buried deep under this mountain."},
        {3, 3, {2}, When(R::Mole, 1), {},
         "My moles are digging through the rocks. Somewhere far below, I can hear a slow heartbeat."},
        {4, 4, {3}, Explore, Gives(R::Giant, 1),
         "We dug all the way down and found him, a Giant buried under the rocks. His old wound has never healed."},
        {5, 5, {4}, When(R::GiantsBlood, 1), {},
         "The Giant's blood soaks into the soil, and the forest on the slopes grows stronger with every drop."},
    });
}

std::vector<StoryModel> LakesStory() {
    // Tritons trigger two pages, at 1 and at 2. Page 5 also requires page 4, so a balance that
    // jumps straight to 2 still leaves page 4 to be shown first.
    return Build(F::Lakes, {
        {1, 1, {}, When(R::Water, 0), {},
         "So much water, and it keeps rising.\n<size=80%>The lakes are flooding the forest and the reeds are "
         "drowning."},
        {2, 2, {1}, When(R::WoodenPipes, 1), {},
         "Wooden pipes drain the water from the ground. My roots can breathe a little again."},
        {3, 3, {2}, When(R::Dam, 1), {},
         "The first dam holds back the flood. Behind it, the water lies calm and dark."},
        {4, 4, {3}, When(R::Tritons, 1), {},
         "Someone rose from the dark deeps: a Triton! This lake is their home, and the flood is their doing."},
        {5, 5, {4}, When(R::Tritons, 2), {},
         "More Tritons came to talk. They need room to live and my forest needs dry ground, so we must learn to "
         "share."},
        {6, 6, {5}, Explore, Gives(R::ResetKnowledge, 1),
         "We found a compromise: the Tritons keep the deep waters and the forest keeps the shore. The flood is "
         "over, and I'm ready to travel on."},
    });
}

std::vector<StoryModel> StormStory() {
    // Pages 5 and 6 are both explored, and 6 requires 5, so one StormAbsorber is taken away before
    // ResetKnowledge is given. The chain passes page 3 first, which needed a StormAbsorber balance
    // of 1.
    return Build(F::Storm, {
        {1, 1, {}, When(R::Water, 0), {},
         "Lightning strikes again and again, as it has here for ages.\n<size=80%>I have to hold on."},
        {2, 2, {1}, When(R::Storm, 1), {},
         "I've caught a piece of the storm, and it listens to me. Every bolt leaves charged air behind for me to "
         "gather."},
        {3, 3, {2}, When(R::StormAbsorber, 1), {},
         "This magical pillar drinks the lightning, and the storm grows weaker around it."},
        {4, 4, {3}, When(R::MovingRoots, 1), {},
         "I can move again. The wisps say the forest will only be saved if I take the storm's power into myself."},
        {5, 5, {4}, Explore, Gives(R::StormAbsorber, -1),
         "It's time to get rid of this pillar. Aaaahh.. it is so painful, i hope it'll work..."},
        {6, 6, {5}, Explore, Gives(R::ResetKnowledge, 1),
         "The storm has passed through me, and its lightning no longer tears the forest apart. My bark, roots and "
         "leaves held on, and I'm still standing."},
    });
}

// clang-format on

} // namespace

StoryDefinition::Stories StoryDefinition::GenerateStory() {
    // The order in which the map is filled. A new forest belongs both here and in the switch of
    // ForestStory: missing here, it is absent from the catalogue; missing there, it gets an empty
    // page list.
    static constexpr std::array order{F::Regular,   F::Burning,  F::Silent, F::Fairy,
                                      F::Mangroves, F::Mountain, F::Lakes,  F::Storm};
    Stories stories;
    for (F forest : order)
        stories[forest] = ForestStory(forest);
    return stories;
}

std::vector<StoryModel> StoryDefinition::ForestStory(F forest) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a forest without a case.
    switch (forest) {
    case F::Regular:
        return RegularStory();
    case F::Burning:
        return BurningStory();
    case F::Silent:
        return SilentStory();
    case F::Fairy:
        return FairyStory();
    case F::Mangroves:
        return MangrovesStory();
    case F::Mountain:
        return MountainStory();
    case F::Lakes:
        return LakesStory();
    case F::Storm:
        return StormStory();
    }
    // Reached only by a number that matches no case.
    return {};
}

} // namespace Verdalune::Core
