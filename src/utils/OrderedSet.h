#pragma once
// A set that enumerates its elements in the order they were first added.
// Elements are never removed one by one (only Clear), so that order is stable.

#include "utils/PositionIndex.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace Verdalune::Utils {

template <class T>
class OrderedSet {
public:
    using const_iterator = typename std::vector<T>::const_iterator;

    OrderedSet() = default;
    OrderedSet(std::initializer_list<T> values) {
        for (const T& v : values) Add(v);
    }

    // True when the element was not there yet.
    bool Add(const T& value) {
        if (Contains(value)) return false;
        order_.push_back(value);
        index_.Appended(order_.size(), KeyAt());
        return true;
    }
    bool Contains(const T& value) const {
        return index_.Find(value, order_.size(), KeyAt()) != PositionIndex<T>::None;
    }
    std::size_t Count() const { return order_.size(); }
    bool Empty() const { return order_.empty(); }
    void Reserve(std::size_t n) { order_.reserve(n); }
    void Clear() {
        order_.clear();
        index_.Clear();
    }

    const_iterator begin() const { return order_.begin(); }
    const_iterator end() const { return order_.end(); }

    bool operator==(const OrderedSet& o) const { return order_ == o.order_; }

private:
    auto KeyAt() const {
        return [this](std::size_t i) -> const T& { return order_[i]; };
    }

    std::vector<T> order_;
    PositionIndex<T> index_;
};

} // namespace Verdalune::Utils
