#pragma once
// A set that enumerates its elements in the order they were first added.
// Elements are never removed one by one (only Clear), so that order is stable.

#include <cstddef>
#include <initializer_list>
#include <unordered_set>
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
        if (!members_.insert(value).second) return false;
        order_.push_back(value);
        return true;
    }
    bool Contains(const T& value) const { return members_.find(value) != members_.end(); }
    std::size_t Count() const { return order_.size(); }
    bool Empty() const { return order_.empty(); }
    void Clear() {
        order_.clear();
        members_.clear();
    }

    const_iterator begin() const { return order_.begin(); }
    const_iterator end() const { return order_.end(); }

    bool operator==(const OrderedSet& o) const { return order_ == o.order_; }

private:
    std::vector<T> order_;
    std::unordered_set<T> members_;
};

} // namespace Verdalune::Utils
