/*
 * Checks the small containers and the rounding helper on their own, without a game. The enum array
 * has a fixed slot for each value, while the map and set grow and keep the order of first
 * insertion. The serialisable dictionary moves its entries to and from two parallel arrays around
 * saving and loading.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/EnumArray.h"
#include "model/OrderedMap.h"
#include "model/OrderedSet.h"
#include "model/Rounding.h"
#include "model/SerializableDictionary.h"

using Verdalune::Model::ForestResources;
using Verdalune::Model::Panels;
using namespace Verdalune::Utils;

TEST(EnumArray, OneZeroedSlotPerValue) {
    EnumArray<float, ForestResources> a;
    EXPECT_EQ(a.Count(), 84);
    for (float v : a) EXPECT_EQ(v, 0.0f);
    a[ForestResources::ResistantLeafs] = 2.5f;
    a.Add(ForestResources::None, 1.0f);
    // Values index the array directly: None is slot 0 and ResistantLeafs the last, slot 83.
    EXPECT_EQ(a.Array()[83], 2.5f);
    EXPECT_EQ(a.Array()[0], 1.0f);

    EnumArray<float, ForestResources> copy = a.Clone();
    // Clearing the original after cloning shows that the two share no storage.
    a.Clear();
    EXPECT_EQ(a[ForestResources::ResistantLeafs], 0.0f);
    EXPECT_EQ(copy[ForestResources::ResistantLeafs], 2.5f);

    EnumArray<int, Panels> p;
    EXPECT_EQ(p.Count(), 5);
}

TEST(OrderedMap, KeepsFirstInsertionOrderAndLooksUpWithoutInserting) {
    OrderedMap<Panels, bool> m;
    m[Panels::Travel] = true;
    m.Set(Panels::Forest, false);
    // Overwriting Travel changes its value but not its place, so it stays ahead of Forest.
    m.Set(Panels::Travel, false);
    EXPECT_FALSE(m.TryAdd(Panels::Forest, true));
    EXPECT_EQ(m.Find(Panels::Wisps), nullptr);
    // The fallback is returned without being stored, as the next check shows.
    EXPECT_TRUE(m.GetOr(Panels::Summary, true));
    EXPECT_FALSE(m.Contains(Panels::Summary));
    std::vector<std::pair<Panels, bool>> seen(m.begin(), m.end());
    EXPECT_EQ(seen, (std::vector<std::pair<Panels, bool>>{{Panels::Travel, false}, {Panels::Forest, false}}));
}

TEST(OrderedSet, KeepsFirstAddOrderWithoutDuplicates) {
    OrderedSet<int> s;
    EXPECT_TRUE(s.Add(5));
    EXPECT_TRUE(s.Add(1));
    EXPECT_FALSE(s.Add(5));
    EXPECT_TRUE(s.Add(3));
    EXPECT_EQ(std::vector<int>(s.begin(), s.end()), (std::vector<int>{5, 1, 3}));
    OrderedSet<int> copy = s;
    copy.Add(9);
    EXPECT_EQ(s.Count(), 3u);
    EXPECT_TRUE(copy.Contains(1));
}

TEST(SerializableDictionary, ArraysRoundTripAndBadArraysChangeNothing) {
    OrderedMap<int, std::string> source{{2, "b"}, {1, "a"}};
    SerializableDictionary<int, std::string> d(source);
    d.OnBeforeSerialize();
    EXPECT_EQ(*d.m_keys, (std::vector<int>{2, 1}));
    EXPECT_EQ(*d.m_values, (std::vector<std::string>{"b", "a"}));

    SerializableDictionary<int, std::string> loaded;
    loaded.Set(7, "old");
    loaded.m_keys = std::vector<int>{3, 4, 3};
    // Key 3 appears twice, so three pairs leave two entries, 3 with "z" and 4 with "y". A
    // successful load also drops the old key 7 and empties the arrays.
    loaded.m_values = std::vector<std::string>{"x", "y", "z"};
    loaded.OnAfterDeserialize();
    EXPECT_FALSE(loaded.m_keys.has_value());
    EXPECT_FALSE(loaded.Contains(7));
    EXPECT_EQ(loaded.GetOr(3, ""), "z") << "a later duplicate overwrites";
    EXPECT_EQ(loaded.Count(), 2u);

    SerializableDictionary<int, std::string> mismatched;
    mismatched.Set(7, "kept");
    // One key against no values cannot be paired, so the load is refused: the old entry stays and
    // the arrays are left in place.
    mismatched.m_keys = std::vector<int>{1};
    mismatched.m_values = std::vector<std::string>{};
    mismatched.OnAfterDeserialize();
    EXPECT_EQ(mismatched.GetOr(7, ""), "kept");
    EXPECT_TRUE(mismatched.m_keys.has_value());
}

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    // Rounding halves away from zero would give 3 for 2.5 and -3 for -2.5; here both go to the
    // even neighbour, 2 and -2.
    const std::vector<std::pair<double, double>> cases = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {2.4, 2},
                                                          {2.6, 3}, {-2.5, -2}, {-1.5, -2}, {7, 7}};
    for (auto [in, out] : cases) EXPECT_EQ(RoundHalfToEven(in), out) << in;
}
