#pragma once
// A map that enumerates its pairs in the order keys were first inserted.
// Keys are never removed one by one (only Clear), so that order is stable and
// matches what screens and save files expect.

#include "utils/PositionIndex.h"

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace Verdalune::Utils {

template <class K, class V>
class OrderedMap {
public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> pairs) {
        for (const auto& [k, v] : pairs) Set(k, v);
    }

    // Inserts a default value when the key is absent (a write path).
    V& operator[](const K& key) {
        if (V* found = Find(key)) return *found;
        entries_.emplace_back(key, V{});
        index_.Appended(entries_.size(), KeyAt());
        return entries_.back().second;
    }
    // Inserts or overwrites.
    void Set(const K& key, V value) { (*this)[key] = std::move(value); }
    // Inserts only when absent; true when inserted.
    bool TryAdd(const K& key, V value) {
        if (Contains(key)) return false;
        entries_.emplace_back(key, std::move(value));
        index_.Appended(entries_.size(), KeyAt());
        return true;
    }

    V* Find(const K& key) {
        const std::size_t i = Position(key);
        return i == PositionIndex<K>::None ? nullptr : &entries_[i].second;
    }
    const V* Find(const K& key) const {
        const std::size_t i = Position(key);
        return i == PositionIndex<K>::None ? nullptr : &entries_[i].second;
    }
    // The stored value, or the fallback when absent; never inserts.
    V GetOr(const K& key, V fallback) const {
        const V* found = Find(key);
        return found ? *found : fallback;
    }
    bool Contains(const K& key) const { return Position(key) != PositionIndex<K>::None; }

    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    void Reserve(std::size_t n) { entries_.reserve(n); }
    void Clear() {
        entries_.clear();
        index_.Clear();
    }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    bool operator==(const OrderedMap& o) const { return entries_ == o.entries_; }

private:
    auto KeyAt() const {
        return [this](std::size_t i) -> const K& { return entries_[i].first; };
    }
    std::size_t Position(const K& key) const { return index_.Find(key, entries_.size(), KeyAt()); }

    std::vector<value_type> entries_;
    PositionIndex<K> index_;
};

} // namespace Verdalune::Utils
