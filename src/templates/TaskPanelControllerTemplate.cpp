#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "features/tasks/TaskPanelController.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "templates/ScreenLayout.h"

#include <algorithm>

namespace Verdalune::Templates {

using Kit::Place;

namespace {
constexpr float Inset = 6, Pad = 28, TextHeight = 40, BarHeight = 12, BarBottom = 8;
constexpr float Around = 2 * Inset + 6 + 4 + BarHeight + BarBottom; // all but the line
// The task texts carry white amounts and icons: the line sits on a dark plate.
constexpr Theme::PanelLook StripLook{Theme::Plate, Theme::PlateLow, 30, true, Theme::WoodLight, 3};
constexpr Theme::TextLook TaskText{32, Theme::Cream, true, Theme::TextAlign::Left, Theme::TextVAlign::Middle};

static_assert(Theme::TaskStrip.height >= Around + TextHeight, "the task line and its bar need the task strip");
} // namespace

float TaskStripHeight(float textScale) { return std::max(Theme::TaskStripHeight, Around + TextHeight * textScale); }

// Between the story and the panels: a dark plate edged in light wood, the task's
// line and under it a gold bar of how far the task has come.
void BuildTaskPanelController(Engine::GameObject& root) {
    const float s = Kit::TextScale(root);
    auto& strip = root.AddComponent<UI::TaskPanelController>();
    Kit::Root(root, Place::Of(Theme::TaskStrip.At(Theme::TaskStrip.top, TaskStripHeight(s))));
    // The plate lies behind the line and the bar, which sit straight under the strip for scripts.
    Kit::Panel(root, "TaskPlate", Place::Fill(Theme::ScreenMargin, Inset, Theme::ScreenMargin, Inset), StripLook)
        .SetRaycastTarget(false);
    constexpr float left = Theme::ScreenMargin + Pad;
    strip.taskDescription =
        &Kit::Label(root, "taskDescription", Place::Row(Inset + 6, TextHeight * s, left, left), "", TaskText);
    strip.taskDescription->SetWrap(false);
    strip.taskDescription->SetMinScale(0.7f);
    // Along the plate's foot, as wide as the line.
    const Place foot{{0, 0}, {1, 0}, {0, Inset + BarBottom + BarHeight / 2}, {-2 * left, BarHeight}};
    strip.taskProgress = &Kit::Bar(root, "taskProgress", foot, Theme::GoldBar);
}

} // namespace Verdalune::Templates
