#pragma once
// A fixed array with one slot per declared value of an enumeration, indexed by
// the value's integer; every slot starts at the element type's zero.

#include <array>
#include <cassert>
#include <cstddef>
#include <type_traits>

#include "utils/EnumInfo.h"

namespace Verdalune::Utils {

template <class T, class E>
class EnumArray {
    static_assert(std::is_enum_v<E>, "Not enum key");

public:
    static constexpr int Size = EnumInfo<E>::Count;
    using ArrayType = std::array<T, static_cast<std::size_t>(Size)>;

    T& operator[](E key) { return data[Index(key)]; }
    const T& operator[](E key) const { return data[Index(key)]; }
    void Add(E key, const T& value) { data[Index(key)] = value; }

    int Count() const { return Size; }
    ArrayType& Array() { return data; }
    const ArrayType& Array() const { return data; }
    void Clear() { data = ArrayType{}; }
    // A value copy; nothing is shared between the two afterwards.
    EnumArray Clone() const { return *this; }

    auto begin() { return data.begin(); }
    auto end() { return data.end(); }
    auto begin() const { return data.begin(); }
    auto end() const { return data.end(); }

    bool operator==(const EnumArray&) const = default;

private:
    static std::size_t Index(E key) {
        const auto i = static_cast<std::size_t>(key);
        assert(i < static_cast<std::size_t>(Size));
        return i;
    }

    ArrayType data{};
};

} // namespace Verdalune::Utils
