#pragma once
// The balance sheet: resource -> amount, a missing key reading as 0.
// One slot per resource (presence + value) keeps reads and writes O(1); the
// keys are also remembered in the order they were first written, which is the
// order balances are listed and saved in. Keys are never removed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "model/ForestResources.h"
#include "model/ResourceModel.h"

namespace Verdalune::Model {
struct ForestModel;
}

namespace Verdalune::Utils {

class ResourceDict {
public:
    static constexpr std::string_view TypeName = "Verdalune.Utils.ResourceDict";
    using Key = Model::ForestResources;
    using value_type = std::pair<Key, double>;

    // Writing handle returned by the non-const indexer: reading through it
    // never inserts; only assignment and compound assignment do.
    class Slot {
    public:
        operator double() const { return dict_->Get(key_); }
        Slot& operator=(double value) {
            dict_->Set(key_, value);
            return *this;
        }
        Slot& operator=(const Slot& other) { return *this = static_cast<double>(other); }
        Slot& operator+=(double value) {
            dict_->Set(key_, dict_->Get(key_) + value);
            return *this;
        }
        Slot& operator-=(double value) {
            dict_->Set(key_, dict_->Get(key_) - value);
            return *this;
        }

    private:
        friend class ResourceDict;
        Slot(ResourceDict* dict, Key key) : dict_(dict), key_(key) {}
        Slot(const Slot&) = default;
        ResourceDict* dict_;
        Key key_;
    };

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ResourceDict::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = value_type;

        const_iterator() = default;
        value_type operator*() const { return {dict_->order_[pos_], dict_->values_[Index(dict_->order_[pos_])]}; }
        const_iterator& operator++() {
            ++pos_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++pos_;
            return old;
        }
        bool operator==(const const_iterator& o) const { return pos_ == o.pos_; }

    private:
        friend class ResourceDict;
        const_iterator(const ResourceDict* dict, std::size_t pos) : dict_(dict), pos_(pos) {}
        const ResourceDict* dict_ = nullptr;
        std::size_t pos_ = 0;
    };

    ResourceDict() = default;

    // Reads: the stored amount, or 0 when absent. Never inserts.
    double operator[](Key key) const { return Get(key); }
    double Get(Key key) const {
        const std::size_t i = Index(key);
        return i < Model::ForestResourcesCount && present_[i] ? values_[i] : 0.0;
    }
    bool Contains(Key key) const {
        const std::size_t i = Index(key);
        return i < Model::ForestResourcesCount && present_[i];
    }

    // Writes: insert when absent, then overwrite.
    Slot operator[](Key key) { return Slot(this, key); }
    void Set(Key key, double value) {
        const std::size_t i = Index(key);
        if (i >= Model::ForestResourcesCount) return; // not a declared resource
        if (!present_[i]) {
            present_[i] = true;
            order_[count_++] = key;
        }
        values_[i] = value;
    }
    // Stores the value (overwrites, does not accumulate).
    void Add(Key key, double value) { Set(key, value); }

    // Credits a batch of profits all-or-nothing: each amount times count times
    // the forest's income modifier (0 = unset = 1). A batch that would take
    // any balance below zero is refused whole; an empty batch returns false.
    // A null forest applies no modifier.
    bool Add(const std::vector<Model::ResourceModel>& profits, double count, const Model::ForestModel* forest);
    bool Add(const std::vector<Model::ResourceModel>& profits, double count, const Model::ForestModel& forest) {
        return Add(profits, count, &forest);
    }
    // What the batch credit adds for one profit line; shared with the exact
    // offline replay, which must compute the very same double.
    static double Income(const Model::ResourceModel& profit, double count, const Model::ForestModel* forest);

    // The dictionary is its own underlying map.
    ResourceDict& Dictionary() { return *this; }
    const ResourceDict& Dictionary() const { return *this; }

    int Count() const { return static_cast<int>(count_); }

    // (resource, amount) pairs in first-written order.
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, count_); }

    bool operator==(const ResourceDict& o) const;

private:
    static std::size_t Index(Key key) { return static_cast<std::size_t>(static_cast<std::uint32_t>(key)); }

    std::array<double, Model::ForestResourcesCount> values_{};
    std::array<bool, Model::ForestResourcesCount> present_{};
    std::array<Key, Model::ForestResourcesCount> order_{};
    std::size_t count_ = 0;
};

} // namespace Verdalune::Utils
