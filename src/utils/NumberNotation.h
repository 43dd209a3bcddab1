#pragma once
// How large amounts are written on screen. Words is the game's own form
// ("1.45million"); the others are the forms players of long idle games ask for:
// scientific ("1.45e6"), engineering (exponents a multiple of three, "14.50e6")
// and the scale word spelled apart ("1.45 million"). Below a million every
// notation writes the same digits.

#include "utils/EnumInfo.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace Verdalune::Utils {

enum class NumberNotation : std::int32_t { Words = 0, Scientific = 1, Engineering = 2, SpelledOut = 3 };
inline constexpr int NumberNotationCount = 4;
inline constexpr std::array<std::string_view, NumberNotationCount> NumberNotationNames = {
    "Words", "Scientific", "Engineering", "SpelledOut"};
// What the settings window calls them.
inline constexpr std::array<std::string_view, NumberNotationCount> NumberNotationDescriptions = {
    "Words", "Scientific", "Engineering", "Spelled out"};

// A stored number read back: anything that names no notation is the default.
constexpr NumberNotation NumberNotationFromInt(int value) {
    return value >= 0 && value < NumberNotationCount ? static_cast<NumberNotation>(value) : NumberNotation::Words;
}

template <>
struct EnumInfo<NumberNotation> {
    static constexpr int Count = NumberNotationCount;
    static constexpr const auto& Names = NumberNotationNames;
    static constexpr const auto& Descriptions = NumberNotationDescriptions;
};

} // namespace Verdalune::Utils
