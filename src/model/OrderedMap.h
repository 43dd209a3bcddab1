#pragma once
// A map that enumerates its pairs in the order keys were first inserted.
// Keys are never removed one by one (only Clear), so that order is stable and
// matches what screens and save files expect.

#include <cstddef>
#include <initializer_list>
#include <unordered_map>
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
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, V{});
        return entries_.back().second;
    }
    // Inserts or overwrites.
    void Set(const K& key, V value) { (*this)[key] = std::move(value); }
    // Inserts only when absent; true when inserted.
    bool TryAdd(const K& key, V value) {
        if (Contains(key)) return false;
        Set(key, std::move(value));
        return true;
    }

    V* Find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    const V* Find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    // The stored value, or the fallback when absent; never inserts.
    V GetOr(const K& key, V fallback) const {
        const V* found = Find(key);
        return found ? *found : fallback;
    }
    bool Contains(const K& key) const { return index_.find(key) != index_.end(); }

    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    void Clear() {
        entries_.clear();
        index_.clear();
    }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    bool operator==(const OrderedMap& o) const { return entries_ == o.entries_; }

private:
    std::vector<value_type> entries_;
    std::unordered_map<K, std::size_t> index_;
};

} // namespace Verdalune::Utils
