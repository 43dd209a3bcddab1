#pragma once
// Kinds of upgrade, reached as UpgradeModel::UpgradeType. Declared apart so the
// offer record and the upgrade model can both name it.

#include <array>
#include <cstdint>
#include <string_view>

#include "utils/EnumInfo.h"

namespace Verdalune::Model {

enum class UpgradeType : std::int32_t { GENERATOR = 0, PRODUCTION = 1, DETAIL = 2, LIMIT = 3, SPEED = 4 };
inline constexpr int UpgradeTypeCount = 5;
inline constexpr std::array<std::string_view, UpgradeTypeCount> UpgradeTypeNames = {
    "GENERATOR", "PRODUCTION", "DETAIL", "LIMIT", "SPEED"};

} // namespace Verdalune::Model

namespace Verdalune::Utils {
template <>
struct EnumInfo<Model::UpgradeType> {
    static constexpr int Count = Model::UpgradeTypeCount;
    static constexpr const auto& Names = Model::UpgradeTypeNames;
};
} // namespace Verdalune::Utils
