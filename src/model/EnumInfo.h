#pragma once
// Compile-time facts about the game's enumerations: how many values each has
// and their declared names (and display texts where they differ). Enumerations
// declared elsewhere add their own specialisation next to their declaration.

#include <array>
#include <concepts>
#include <string_view>

#include "model/ForestResources.h"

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

template <>
struct EnumInfo<Model::ForestResources> {
    static constexpr int Count = Model::ForestResourcesCount;
    static constexpr const auto& Names = Model::ForestResourcesNames;
    static constexpr const auto& Descriptions = Model::ForestResourcesDescriptions;
};
template <>
struct EnumInfo<Model::ForestType> {
    static constexpr int Count = Model::ForestTypeCount;
    static constexpr const auto& Names = Model::ForestTypeNames;
};
template <>
struct EnumInfo<Model::Category> {
    static constexpr int Count = Model::CategoryCount;
    static constexpr const auto& Names = Model::CategoryNames;
};
template <>
struct EnumInfo<Model::GeneratorState> {
    static constexpr int Count = Model::GeneratorStateCount;
    static constexpr const auto& Names = Model::GeneratorStateNames;
};
template <>
struct EnumInfo<Model::Panels> {
    static constexpr int Count = Model::PanelsCount;
    static constexpr const auto& Names = Model::PanelsNames;
};

} // namespace Verdalune::Utils
