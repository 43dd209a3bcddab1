#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "features/tasks/TaskPanelController.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"

namespace Verdalune::Templates {

using Kit::Place;

namespace {
constexpr float Inset = 6, Pad = 28, TextHeight = 40, BarHeight = 12, BarBottom = 8;
// The task texts carry white amounts and icons: the line sits on a dark plate.
constexpr Theme::PanelLook StripLook{Theme::Plate, Theme::PlateLow, 30, true, Theme::WoodLight, 3};
constexpr Theme::TextLook TaskText{32, Theme::Cream, true, Theme::TextAlign::Left, Theme::TextVAlign::Middle};

static_assert(Theme::TaskStrip.height >= 2 * Inset + 6 + TextHeight + 4 + BarHeight + BarBottom,
              "the task line and its bar need the task strip");
} // namespace

// Between the story and the panels: a dark plate edged in light wood, the task's
// line and under it a gold bar of how far the task has come.
void BuildTaskPanelController(Engine::GameObject& root) {
    auto& strip = root.AddComponent<UI::TaskPanelController>();
    Kit::Root(root, Place::Of(Theme::TaskStrip));
    // The plate lies behind the line and the bar, which sit straight under the strip for scripts.
    Kit::Panel(root, "TaskPlate", Place::Fill(Theme::ScreenMargin, Inset, Theme::ScreenMargin, Inset), StripLook)
        .SetRaycastTarget(false);
    constexpr float left = Theme::ScreenMargin + Pad;
    strip.taskDescription =
        &Kit::Label(root, "taskDescription", Place::Row(Inset + 6, TextHeight, left, left), "", TaskText);
    strip.taskDescription->SetWrap(false);
    strip.taskDescription->SetMinScale(0.7f);
    // Along the plate's foot, as wide as the line.
    const Place foot{{0, 0}, {1, 0}, {0, Inset + BarBottom + BarHeight / 2}, {-2 * left, BarHeight}};
    strip.taskProgress = &Kit::Bar(root, "taskProgress", foot, Theme::GoldBar);
}

} // namespace Verdalune::Templates
