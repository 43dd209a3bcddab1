/*
 * Checks the helpers that turn enum values into names, display texts and colours, scale lists of
 * resources, and collect generators into their saved form. It also pins the set of resources kept
 * hidden from the player.
 */
#include "model/Extensions.h"

#include <gtest/gtest.h>

#include "model/HiddenResources.h"
#include "model/UpgradeType.h"

using namespace Verdalune::Model;
using Verdalune::Engine::Color;
using Verdalune::Utils::Extensions;
using Verdalune::Utils::HiddenResources;
using Verdalune::Utils::OrderedMap;
using R = ForestResources;

TEST(Extensions, NamesAndDisplayTexts) {
    EXPECT_EQ(Extensions::Description(R::FairyDeer), "Deer");
    // Two resources share the text "Deer", so a display text cannot identify a resource; Readable
    // keeps them apart.
    EXPECT_EQ(Extensions::Description(R::Deer), "Deer");
    EXPECT_EQ(Extensions::Description(R::Water), "Water");
    EXPECT_EQ(Extensions::Description(R::GiantsWound), "Giant's Wound");
    EXPECT_EQ(Extensions::Description(ForestType::Mangroves), "Mangroves");
    EXPECT_EQ(Extensions::Readable(R::FruitBranch), "FruitBranch");
    EXPECT_EQ(Extensions::Readable(R::FairyDeer), "FairyDeer");
    EXPECT_EQ(Extensions::Readable(Panels::ForestHealth), "ForestHealth");
    EXPECT_EQ(Extensions::Readable(UpgradeType::SPEED), "SPEED");
    // A number without an enumerator, here 200, comes out as its digits.
    EXPECT_EQ(Extensions::Readable(static_cast<R>(200)), "200");
}

TEST(Extensions, CategoryColours) {
    // The components are colour bytes divided by 255: 145/255 is 0.5686275. Categories without a
    // colour of their own, such as None, give opaque white.
    EXPECT_EQ(Extensions::GetColor(Category::Action), (Color{0.5686275f, 0.6313726f, 0.41960785f, 1.0f}));
    EXPECT_EQ(Extensions::GetColor(Category::Dangers), (Color{0.7058824f, 0.30588236f, 0.34117648f, 1.0f}));
    EXPECT_EQ(Extensions::GetColor(Category::None), (Color{1, 1, 1, 1}));
}

TEST(Extensions, MultiplyReturnsANewList) {
    const std::vector<ResourceModel> in = {{R::Water, 2}, {R::Root, -3}};
    // Negative amounts scale as well, -3 * 1.5 = -4.5, and the input list must stay unchanged.
    const auto out = Extensions::Multiply(in, 1.5);
    EXPECT_EQ(out, (std::vector<ResourceModel>{{R::Water, 3}, {R::Root, -4.5}}));
    EXPECT_EQ(in[0].Amount, 2.0);
}

TEST(Extensions, FillGeneratorSaveKeysByResourceLaterWins) {
    Generator a;
    a.Resource = R::Water;
    a.Unlocked = true;
    a.TimerCurrent = 1.5f;
    Generator b;
    b.Resource = R::Root;
    b.State = GeneratorState::CanBuy;
    // Copied from a, so it has the same resource and unlocked flag and differs in timer and state.
    Generator c = a;
    c.TimerCurrent = 4.0f;
    c.State = GeneratorState::Default;
    OrderedMap<R, GeneratorSaveModel> map;
    // The result is the map that was passed in, not a copy. Generators a and c share the key
    // Water, so c's timer of 4 replaces 1.5, while Water keeps the first place it got from a.
    auto& same = Extensions::FillGeneratorSave(map, {a, b, c});
    EXPECT_EQ(&same, &map);
    ASSERT_EQ(map.Count(), 2u);
    EXPECT_EQ(map.begin()->first, R::Water);
    EXPECT_EQ(*map.Find(R::Water), (GeneratorSaveModel{true, 0, 4.0f}));
    // The state is saved as its number, and CanBuy is 2.
    EXPECT_EQ(*map.Find(R::Root), (GeneratorSaveModel{false, 2, 0.0f}));
}

TEST(HiddenResources, TheFourNeverShown) {
    const auto& h = HiddenResources::Hiddens();
    // A count of four together with the four look-ups below fixes the exact contents.
    EXPECT_EQ(h.Count(), 4u);
    for (R r : {R::ResetKnowledge, R::ForestCurse, R::None, R::Giant}) EXPECT_TRUE(h.Contains(r));
    EXPECT_FALSE(h.Contains(R::Water));
}
