#pragma once
// The pop-up windows the pop-up controller opens.

#include "utils/EnumInfo.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace Verdalune::UI {

enum class PopUpWindows : std::int32_t { Wisp_Reward = 0, AlbumView = 1, IdleIncome = 2, Settings = 3 };
inline constexpr int PopUpWindowsCount = 4;
inline constexpr std::array<std::string_view, PopUpWindowsCount> PopUpWindowsNames = {
    "Wisp_Reward", "AlbumView", "IdleIncome", "Settings"};

} // namespace Verdalune::UI

namespace Verdalune::Utils {
template <> struct EnumInfo<UI::PopUpWindows> {
    static constexpr int Count = UI::PopUpWindowsCount;
    static constexpr const auto& Names = UI::PopUpWindowsNames;
};
} // namespace Verdalune::Utils
