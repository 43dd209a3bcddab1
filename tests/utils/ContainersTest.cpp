/*
 * Pins down the enum-indexed array, the map and set that keep insertion order, the dictionary that
 * is saved through two arrays, and rounding of halves to even. Each test builds its own objects
 * and shares no state with the others. The order checks walk the containers from begin to end,
 * because look-ups alone would not notice a changed order.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/ForestResources.h" // the game's enumerations as keys
#include "utils/EnumArray.h"
#include "utils/OrderedMap.h"
#include "utils/OrderedSet.h"
#include "utils/Rounding.h"
#include "utils/SerializableDictionary.h"

using Verdalune::Model::ForestResources;
using Verdalune::Model::Panels;
using namespace Verdalune::Utils;

TEST(EnumArray, OneZeroedSlotPerValue) {
    EnumArray<float, ForestResources> a;
    EXPECT_EQ(a.Count(), 84);
    for (float v : a) EXPECT_EQ(v, 0.0f);
    a[ForestResources::ResistantLeafs] = 2.5f;
    a.Add(ForestResources::None, 1.0f);
    // The raw array is indexed by the enum's value: None is slot 0 and ResistantLeafs slot 83, the
    // last of 84. Adding an enum value changes these numbers.
    EXPECT_EQ(a.Array()[83], 2.5f);
    EXPECT_EQ(a.Array()[0], 1.0f);

    // The clone has its own storage, so clearing the original leaves 2.5 in the copy.
    EnumArray<float, ForestResources> copy = a.Clone();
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
    // Setting a key again replaces its value but not its place: Travel stays first, now false.
    // TryAdd on the existing Forest changes nothing, so it stays false as well.
    m.Set(Panels::Travel, false);
    EXPECT_FALSE(m.TryAdd(Panels::Forest, true));
    EXPECT_EQ(m.Find(Panels::Wisps), nullptr);
    // The fallback is returned but not stored, which the next check proves.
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

// Past a handful of keys look-ups go through a hash table that is rebuilt as it
// grows and copied with the container: every key must still be found, once.
TEST(OrderedContainers, ManyKeysFoundAfterGrowthCopiesAndClear) {
    OrderedMap<int, int> m;
    OrderedSet<int> s;
    for (int i = 0; i < 300; ++i) {
        // 7919 and 1000 share no factor, so the 300 keys are all different. They start at -500,
        // then 419, and stay within -500 to 499, so 501 and 1000 below are surely absent.
        const int key = (i * 7919) % 1000 - 500; // negative keys and collisions in the low bits too
        m.Set(key, i);
        EXPECT_TRUE(s.Add(key));
        EXPECT_FALSE(s.Add(key));
    }
    const OrderedMap<int, int> copy = m;
    EXPECT_EQ(m.Count(), 300u);
    for (int i = 0; i < 300; ++i) {
        const int key = (i * 7919) % 1000 - 500;
        ASSERT_NE(copy.Find(key), nullptr) << key;
        EXPECT_EQ(*copy.Find(key), i);
        EXPECT_TRUE(s.Contains(key));
    }
    EXPECT_FALSE(copy.Contains(501));
    EXPECT_FALSE(s.Contains(1000));
    m.Clear();
    // Key -500 was stored at i = 0. Clear must empty the look-up table along with the entries, or
    // it would still be found here.
    EXPECT_FALSE(m.Contains(-500));
    m.Set(-500, 1);
    EXPECT_EQ(m.GetOr(-500, 0), 1);
    EXPECT_EQ(m.begin()->first, -500);
}

TEST(SerializableDictionary, ArraysRoundTripAndBadArraysChangeNothing) {
    OrderedMap<int, std::string> source{{2, "b"}, {1, "a"}};
    SerializableDictionary<int, std::string> d(source);
    d.OnBeforeSerialize();
    EXPECT_EQ(*d.m_keys, (std::vector<int>{2, 1}));
    EXPECT_EQ(*d.m_values, (std::vector<std::string>{"b", "a"}));

    SerializableDictionary<int, std::string> loaded;
    loaded.Set(7, "old");
    // Loading replaces the old content, so 7 goes. Keys 3, 4, 3 with x, y, z leave two entries, 3
    // with z and 4 with y, and the key array is released.
    loaded.m_keys = std::vector<int>{3, 4, 3};
    loaded.m_values = std::vector<std::string>{"x", "y", "z"};
    loaded.OnAfterDeserialize();
    EXPECT_FALSE(loaded.m_keys.has_value());
    EXPECT_FALSE(loaded.Contains(7));
    EXPECT_EQ(loaded.GetOr(3, ""), "z") << "a later duplicate overwrites";
    EXPECT_EQ(loaded.Count(), 2u);

    SerializableDictionary<int, std::string> mismatched;
    mismatched.Set(7, "kept");
    // One key against no values: the lengths differ, so the old entry stays and the arrays are not
    // consumed.
    mismatched.m_keys = std::vector<int>{1};
    mismatched.m_values = std::vector<std::string>{};
    mismatched.OnAfterDeserialize();
    EXPECT_EQ(mismatched.GetOr(7, ""), "kept");
    EXPECT_TRUE(mismatched.m_keys.has_value());
}

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    // 2.5 gives 2 and 3.5 gives 4, where std::round would give 3 and 4; the sign makes no
    // difference, as -2.5 gives -2.
    const std::vector<std::pair<double, double>> cases = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {2.4, 2},
                                                          {2.6, 3}, {-2.5, -2}, {-1.5, -2}, {7, 7}};
    for (auto [in, out] : cases) EXPECT_EQ(RoundHalfToEven(in), out) << in;
}
