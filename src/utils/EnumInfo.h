#pragma once
// Compile-time facts about an enumeration: how many values it has and their
// declared names (and display texts where they differ). Each enumeration adds
// its own specialisation next to its declaration.

#include <array>
#include <concepts>
#include <string_view>

namespace Verdalune::Utils {

// Specialised per enumeration: Count, Names and optionally Descriptions.
template <class E>
struct EnumInfo;

template <class E>
concept EnumWithInfo = requires {
    { EnumInfo<E>::Count } -> std::convertible_to<int>;
    EnumInfo<E>::Names;
};

template <class E>
concept EnumWithDescriptions = EnumWithInfo<E> && requires { EnumInfo<E>::Descriptions; };

} // namespace Verdalune::Utils
