#pragma once
// Where each key sits in an insertion-ordered container: a plain scan while the
// container is small, then an open-addressing table of positions. One or two
// allocations for the whole container, where a node-based map costs one per key.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace Verdalune::Utils {

template <class K> class PositionIndex {
public:
    static constexpr std::size_t None = ~std::size_t{0};

    // keyAt(i) is the key of the i-th of the count entries.
    template <class KeyAt> std::size_t Find(const K& key, std::size_t count, KeyAt keyAt) const {
        if (slots_.empty()) {
            for (std::size_t i = 0; i < count; ++i)
                if (keyAt(i) == key) return i;
            return None;
        }
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t s = Start(key);; s = (s + 1) & mask) {
            const std::uint32_t e = slots_[s];
            if (e == 0) return None;
            if (keyAt(e - 1u) == key) return e - 1u;
        }
    }

    // Entry count - 1 was just appended.
    template <class KeyAt> void Appended(std::size_t count, KeyAt keyAt) {
        if (count <= LinearLimit) return;
        if (count * 2 > slots_.size()) {
            slots_.assign(std::bit_ceil(count * 4), 0);
            shift_ = 64 - std::countr_zero(slots_.size());
            for (std::size_t i = 0; i < count; ++i)
                Place(i, keyAt(i));
        } else {
            Place(count - 1, keyAt(count - 1));
        }
    }

    void Clear() { slots_.clear(); }

private:
    static constexpr std::size_t LinearLimit = 8;

    std::size_t Start(const K& key) const {
        const auto h = static_cast<std::uint64_t>(std::hash<K>{}(key));
        return static_cast<std::size_t>((h * 0x9E3779B97F4A7C15ULL) >> shift_);
    }
    void Place(std::size_t position, const K& key) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t s = Start(key);
        while (slots_[s] != 0)
            s = (s + 1) & mask;
        slots_[s] = static_cast<std::uint32_t>(position + 1);
    }

    std::vector<std::uint32_t> slots_; // position + 1; 0 is free
    int shift_ = 64;
};

} // namespace Verdalune::Utils
