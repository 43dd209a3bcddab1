/*
 * Pins down how a dictionary from resource to amount reads, writes, keeps its order and applies
 * batches of gains and costs. The single-key tests use its indexer, Add and Set directly. The
 * batch test seeds an empty dictionary from a table row, applies the row's lines in one Add call,
 * then compares the returned flag and the full contents. Flattening the dictionary into a vector
 * lets one comparison cover keys, values and order together.
 */
#include "model/ResourceDict.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "model/ForestModel.h"

using Verdalune::Model::ForestModel;
using Verdalune::Model::ForestResources;
using Verdalune::Model::ResourceModel;
using Verdalune::Utils::ResourceDict;
using R = ForestResources;

namespace {
std::vector<std::pair<R, double>> Pairs(const ResourceDict& d) {
    std::vector<std::pair<R, double>> out;
    for (auto [r, v] : d) out.emplace_back(r, v);
    return out;
}
} // namespace

TEST(ResourceDict, ReadsNeverInsertAndWritesDo) {
    ResourceDict d;
    const ResourceDict& cd = d;
    EXPECT_EQ(cd[R::Water], 0.0);
    // The non-const indexer yields something that converts to double, and a plain read through it
    // must not create the key; the zero count below would expose an inserted Root.
    const double viaHandle = d[R::Root]; // non-const indexer, read only
    EXPECT_EQ(viaHandle, 0.0);
    EXPECT_EQ(d.Get(R::Leaf), 0.0);
    EXPECT_EQ(d.Count(), 0);
    EXPECT_FALSE(d.Contains(R::Root));
    EXPECT_TRUE(Pairs(d).empty());

    d[R::Root] = 2.0;
    d[R::Root] += 3.0;
    EXPECT_EQ(d.Count(), 1);
    EXPECT_EQ(cd[R::Root], 5.0);
    d[R::None] = 0.0; // zero is still a present key
    EXPECT_TRUE(d.Contains(R::None));
    EXPECT_EQ(d.Count(), 2);
}

TEST(ResourceDict, AddOverwritesAndOrderIsFirstWrite) {
    ResourceDict d;
    d.Add(R::Bark, 3.0);
    d.Add(R::Water, 1.0);
    d.Add(R::Bark, 5.0);
    d.Set(R::Leaf, 7.0);
    d[R::Water] = 9.0;
    // Bark was written first as 3 and later overwritten with 5, so it keeps first place with the
    // new value. A vector comparison also fails when only the order differs.
    EXPECT_EQ(Pairs(d), (std::vector<std::pair<R, double>>{{R::Bark, 5.0}, {R::Water, 9.0}, {R::Leaf, 7.0}}));
    ResourceDict copy = d;
    copy[R::Bark] = 1.0;
    EXPECT_EQ(d[R::Bark], 5.0) << "copies share nothing";
}

struct BatchCase {
    const char* name;
    std::vector<ResourceModel> profits;
    double count;
    std::vector<std::pair<R, float>> incomeModifiers;
    std::vector<std::pair<R, double>> before;
    bool expected;
    std::vector<std::pair<R, double>> after; // all pairs, in order
};

// GoogleTest finds this through argument-dependent lookup when it prints a parameter; without it
// the struct would show up as raw bytes.
void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name; }

class ResourceDictBatch : public testing::TestWithParam<BatchCase> {};

TEST_P(ResourceDictBatch, CreditsAllOrNothing) {
    const BatchCase& c = GetParam();
    ForestModel forest;
    for (auto [r, m] : c.incomeModifiers) forest.IncomeModifier[r] = m;
    ResourceDict d;
    for (auto [r, v] : c.before) d.Set(r, v);
    EXPECT_EQ(d.Add(c.profits, c.count, forest), c.expected);
    EXPECT_EQ(Pairs(d), c.after);
}

// A line's change is amount times count, times any nonzero modifier: 2 * 3 * 0.5 credits 3.
// Repeated keys are summed before the check: a Root balance of 4 survives one debit of 3, but two
// would leave -2, so nothing is applied.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceDictBatch,
    testing::Values(
        BatchCase{"RefusedWholeWhenOneLineWouldGoNegative", {{R::Water, 2}, {R::Root, -10}}, 1, {}, {{R::Root, 4}},
                  false, {{R::Root, 4}}},
        BatchCase{"DebitDownToExactlyZero", {{R::Water, 2}, {R::Root, -4}}, 1, {}, {{R::Root, 4}}, true,
                  {{R::Root, 0}, {R::Water, 2}}},
        BatchCase{"CountZeroMakesKeysPresent", {{R::Water, 2}, {R::Root, -10}}, 0, {}, {}, true,
                  {{R::Water, 0}, {R::Root, 0}}},
        BatchCase{"NegativeCountTurnsGainsIntoDebits", {{R::Water, 2}}, -1, {}, {{R::Water, 1}}, false,
                  {{R::Water, 1}}},
        BatchCase{"ModifierZeroMeansUnscaled", {{R::Water, 2}}, 3, {{R::Water, 0.0f}}, {}, true, {{R::Water, 6}}},
        BatchCase{"ModifierHalfHalves", {{R::Water, 2}, {R::Root, 2}}, 3, {{R::Water, 0.5f}}, {}, true,
                  {{R::Water, 3}, {R::Root, 6}}},
        BatchCase{"ModifierScalesDebitsToo", {{R::Root, -4}}, 1, {{R::Root, 0.5f}}, {{R::Root, 2}}, true,
                  {{R::Root, 0}}},
        BatchCase{"EmptyBatchIsFalse", {}, 1, {}, {{R::Water, 1}}, false, {{R::Water, 1}}},
        BatchCase{"RepeatedDebitsJudgedTogether", {{R::Root, -3}, {R::Root, -3}}, 1, {}, {{R::Root, 4}}, false,
                  {{R::Root, 4}}},
        BatchCase{"RepeatedGainsAccumulate", {{R::Water, 1}, {R::Water, 2}}, 2, {}, {}, true, {{R::Water, 6}}}),
    [](const testing::TestParamInfo<BatchCase>& i) { return i.param.name; });

TEST(ResourceDict, BatchWithoutForestAppliesNoModifier) {
    ResourceDict d;
    EXPECT_TRUE(d.Add({{R::Leaf, 1.5}}, 2, nullptr));
    EXPECT_EQ(d[R::Leaf], 3.0);
}
