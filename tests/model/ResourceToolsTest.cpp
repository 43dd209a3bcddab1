#include "model/ResourceTools.h"

#include <gtest/gtest.h>

namespace {

using Verdalune::Model::ForestResources;
using Verdalune::Utils::ResourceTools;

TEST(ResourceTools, IconAmountFormatted) {
    EXPECT_EQ(ResourceTools::IconAmountFormatted(ForestResources::Water, 1234.4, 130, 110, "#FFFFFF", " "),
              "<size=130%><sprite=\"resources_icons\" name=\"Water_sicon\" color=#FFFFFF><size=110%> 1,234");
    // The icon takes the declared name, not the display text; the scale word follows without a space.
    EXPECT_EQ(ResourceTools::IconAmountFormatted(ForestResources::FruitBranch, 1999999, 90, 100, "#4C4C4C", "+"),
              "<size=90%><sprite=\"resources_icons\" name=\"FruitBranch_sicon\" color=#4C4C4C><size=100%>+1.99million");
    EXPECT_EQ(ResourceTools::IconAmountFormatted(ForestResources::Leaf, 0.5, 12.5f, 100, "+", " "),
              "<size=12.5%><sprite=\"resources_icons\" name=\"Leaf_sicon\" color=+><size=100%> 0.50");
}

} // namespace
