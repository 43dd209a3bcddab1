#pragma once
// The spirit migration's sizes that its templates share: the view's width and
// the upgrade and forest cards it stacks.

#include "templates/Theme.h"

namespace Verdalune::Templates::ResetLook {

inline constexpr float ContentWidth = Theme::ScreenWidth - 2 * Theme::ScreenMargin;
// The cards of the upgrade and forest screens, stacked under the screen's heading.
inline constexpr float CardGap = 20;
inline constexpr float UpgradeCardHeight = 420, ForestCardHeight = 428;
// The gold rim round a picked forest card reaches this far out of it.
inline constexpr float FrameRim = 10;

} // namespace Verdalune::Templates::ResetLook
