#pragma once
// The resources panel's slots, shared by the panel (which grids them) and the
// slot: dark wells on the parchment card, so the white gain texts read on them.
// A slot's rect starts where its amount starts; its well reaches a little further
// left, under the icon's margin.

#include "templates/Theme.h"

namespace Verdalune::Templates::ResourceSlotLook {

inline constexpr float Height = 48;
inline constexpr float Bleed = 16;   // the well's part left of the slot's rect
inline constexpr float Between = 12; // gap between two wells
inline constexpr int Columns = 2;
inline constexpr float TextSize = 30; // icon at 120 %, amount at 110 % of it
inline constexpr Theme::PanelLook WellLook{Theme::Hex(0x284230), Theme::Hex(0x1C3022), Height / 2};
inline constexpr Theme::TextLook AmountText{TextSize, Theme::Cream, false, Theme::TextAlign::Left};
// The floating gain text: the behaviour colours it (white, or red for a loss).
inline constexpr Theme::TextLook GainText{TextSize, Theme::White, true, Theme::TextAlign::Left};
inline constexpr float GainWidth = 320;
inline constexpr float GainPadding = 8;

} // namespace Verdalune::Templates::ResourceSlotLook
