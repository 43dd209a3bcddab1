/*
 * Checks whether a list of costs fits the balances held, and how an amount is laid out as rich
 * text behind its resource icon. The costs run through a table of cases against one shared set of
 * balances, which is counted at the end to show that asking left it alone. The icon lines are
 * compared as whole literal strings, so a change to a tag, a space or the rounding shows up here.
 */
#include "model/ResourceTools.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace {

using Verdalune::Model::ForestResources;
using Verdalune::Model::ResourceModel;
using Verdalune::Utils::ResourceDict;
using Verdalune::Utils::ResourceTools;

TEST(ResourceTools, CanAfford) {
    ResourceDict balances;
    balances[ForestResources::Water] = 10;
    // Root is written as zero on purpose: an entry of 0 covers a cost of 0, while Leaf, which has
    // no entry, fails the same cost.
    balances[ForestResources::Root] = 0;
    const struct {
        std::vector<ResourceModel> costs;
        bool affordable;
    } cases[] = {
        {{}, true},
        {{{ForestResources::Water, 10}}, true},
        {{{ForestResources::Water, 10.5}}, false},
        {{{ForestResources::Root, 0}}, true},
        {{{ForestResources::Leaf, 0}}, false},  // never written
        {{{ForestResources::Water, 1}, {ForestResources::Root, 1}}, false},
        {{{ForestResources::Root, 0}, {ForestResources::Water, 3}}, true},
    };
    // The index printed on failure counts from 0, so "case 4" is the Leaf line.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ResourceTools::CanAfford(balances, cases[i].costs), cases[i].affordable) << "case " << i;
    EXPECT_TRUE(ResourceTools::CanAfford(ResourceDict(), {}));
    // Still Water and Root. A lookup that created the missing Leaf entry would make this 3.
    EXPECT_EQ(balances.Count(), 2);  // asking never inserts
}

TEST(ResourceTools, IconAmountFormatted) {
    EXPECT_EQ(ResourceTools::IconAmountFormatted(ForestResources::Water, 1234.4, 130, 110, "#FFFFFF", " "),
              "<size=130%><sprite=\"resources_icons\" name=\"Water_sicon\" color=#FFFFFF><size=110%> 1,234");
    // The icon takes the declared name, not the display text; the scale word follows without a space.
    EXPECT_EQ(ResourceTools::IconAmountFormatted(ForestResources::FruitBranch, 1999999, 90, 100, "#4C4C4C", "+"),
              "<size=90%><sprite=\"resources_icons\" name=\"FruitBranch_sicon\" color=#4C4C4C><size=100%>+1.99million");
    // The size may be a fraction, and the colour text goes into the tag as given, even a bare "+".
    EXPECT_EQ(ResourceTools::IconAmountFormatted(ForestResources::Leaf, 0.5, 12.5f, 100, "+", " "),
              "<size=12.5%><sprite=\"resources_icons\" name=\"Leaf_sicon\" color=+><size=100%> 0.50");
    // In another notation only the amount changes.
    using Verdalune::Utils::NumberNotation;
    EXPECT_EQ(ResourceTools::IconAmountFormatted(ForestResources::FruitBranch, 1999999, 90, 100, "#4C4C4C", "+",
                                                 NumberNotation::SpelledOut),
              "<size=90%><sprite=\"resources_icons\" name=\"FruitBranch_sicon\" color=#4C4C4C><size=100%>+1.99 million");
    // Digits are cut, not rounded: 12345678 is 12.345678e6 and shows as 12.34, where rounding
    // would give 12.35.
    EXPECT_EQ(ResourceTools::IconAmountFormatted(ForestResources::Water, 12345678, 130, 110, "#FFFFFF", " ",
                                                 NumberNotation::Engineering),
              "<size=130%><sprite=\"resources_icons\" name=\"Water_sicon\" color=#FFFFFF><size=110%> 12.34e6");
}

} // namespace
