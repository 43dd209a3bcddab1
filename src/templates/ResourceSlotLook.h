#pragma once
// The resources card's slots, shared by the card (which grids them) and the
// slot: dark wells on the parchment card, two lines each: the icon and amount,
// then the change per second on the left and the gain text's own room on the
// right, so the white gain texts read on the well and never lie on the amount.

#include "templates/Theme.h"

namespace Verdalune::Templates::ResourceSlotLook {

inline constexpr float Height = 76;
inline constexpr float Between = 12; // between two wells, across and down
inline constexpr int Columns = 2;
inline constexpr float Inset = 14;   // the words from the well's edges
inline constexpr float AmountHeight = 44, LowerHeight = 28;
// At the player's text size (`s`, 1 at 100 %) each line is that much taller.
constexpr float HeightAt(float s) { return Height + (AmountHeight + LowerHeight) * (s - 1); }
inline constexpr float RateWidth = 0.5f; // of the well's width, the rest for the gain text
inline constexpr Theme::PanelLook WellLook{Theme::Hex(0x284230), Theme::Hex(0x1C3022), 22};
inline constexpr Theme::TextLook AmountText{38, Theme::Cream, false, Theme::TextAlign::Left};
inline constexpr Theme::TextLook RateText{26, Theme::CreamSoft, false, Theme::TextAlign::Left};
// The gain text: the behaviour colours it (white, or red for a loss).
inline constexpr Theme::TextLook GainText{26, Theme::White, true, Theme::TextAlign::Right};

} // namespace Verdalune::Templates::ResourceSlotLook
