#pragma once
// The pop-up windows the pop-up controller opens.

#include "utils/EnumInfo.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace Verdalune::UI {

// Statistics and Confirm are the desktop player's additions: the counts of the
// play so far, and the question asked before a large spend.
enum class PopUpWindows : std::int32_t {
    Wisp_Reward = 0,
    AlbumView = 1,
    IdleIncome = 2,
    Settings = 3,
    Statistics = 4,
    Confirm = 5
};
inline constexpr int PopUpWindowsCount = 6;
inline constexpr std::array<std::string_view, PopUpWindowsCount> PopUpWindowsNames = {
    "Wisp_Reward", "AlbumView", "IdleIncome", "Settings", "Statistics", "Confirm"};

} // namespace Verdalune::UI

namespace Verdalune::Utils {
template <> struct EnumInfo<UI::PopUpWindows> {
    static constexpr int Count = UI::PopUpWindowsCount;
    static constexpr const auto& Names = UI::PopUpWindowsNames;
};
} // namespace Verdalune::Utils
