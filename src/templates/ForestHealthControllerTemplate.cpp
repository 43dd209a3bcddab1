#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "features/travel/ForestHealthController.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"

namespace Verdalune::Templates {

using Kit::Place;

namespace {

constexpr float CardInset = 12, Pad = 24, Step = 10;
constexpr float TitleHeight = 60;
constexpr float DescriptionTop = Pad + TitleHeight, DescriptionHeight = 148; // three lines
constexpr float BarTop = DescriptionTop + DescriptionHeight + Step, BarHeight = 52;
constexpr float TasksTop = BarTop + BarHeight + Step, TasksHeight = 268; // the heading and four tasks
constexpr float ButtonWidth = 660, ButtonHeight = Theme::ButtonHeight;
constexpr Theme::TextLook TaskText{32, Theme::Cream, false, Theme::TextAlign::Left, Theme::TextVAlign::Middle};

static_assert(TasksTop + TasksHeight + Step + ButtonHeight + Pad + 2 * CardInset <= Theme::PanelContent.height,
              "the forest health card needs the panel area");

} // namespace

// The panel area below the toolbar: one parchment card with the forest's plea,
// the gold health bar with its percentage as the hero, the tasks on a dark
// plate (met ones in green) and the leaf button that explores the catastrophe.
// Once explored, the bar and the button go and a note takes the tasks' place.
void BuildForestHealthController(Engine::GameObject& root) {
    auto& panel = root.AddComponent<UI::ForestHealthController>();
    Kit::Root(root, Place::Of(Theme::PanelContent));
    Engine::Image& card =
        Kit::Card(root, "HealthCard", Place::Fill(Theme::ScreenMargin, CardInset, Theme::ScreenMargin, CardInset));
    Engine::GameObject& page = card.gameObject();

    Kit::Label(page, "Title", Place::Row(Pad, TitleHeight, Pad, Pad), "Forest Health", Theme::HeadingText);
    panel.forestHealthDescription =
        &Kit::Label(page, "forestHealthDescription", Place::Row(DescriptionTop, DescriptionHeight, Pad, Pad), "",
                    {Theme::TextBody, Theme::MossSoft, false, Theme::TextAlign::Left, Theme::TextVAlign::Top});

    panel.forestHealthSlider = &Kit::Bar(page, "forestHealthSlider", Place::Row(BarTop, BarHeight, Pad, Pad),
                                         Theme::GoldBar);
    panel.percentValue = &Kit::Label(panel.forestHealthSlider->gameObject(), "percentValue", Place::Fill(), "0%",
                                     {Theme::TextBody, Theme::Moss, true, Theme::TextAlign::Center});

    // The plate holds the tasks, and once explored the note in their place.
    Engine::Image& plate = Kit::Panel(page, "TasksPlate", Place::Row(TasksTop, TasksHeight, Pad, Pad), Theme::PlateLook);
    plate.SetRaycastTarget(false);
    panel.tasksList = &Kit::Label(plate.gameObject(), "tasksList", Place::Fill(28, 0, 28, 0), "", TaskText);
    panel.checkStoryResult = &Kit::Label(
        plate.gameObject(), "checkStoryResult", Place::Fill(28, 0, 28, 0),
        "You have reached the heart of the catastrophe.\nRead what happened in the story above.",
        {Theme::TextBody, Theme::Gold, true, Theme::TextAlign::Center, Theme::TextVAlign::Middle});
    panel.checkStoryResult->gameObject().SetActive(false);

    Theme::PanelLook look = Theme::LeafLook;
    look.radius = ButtonHeight / 2;
    Kit::LabeledButton explore =
        Kit::LeafButton(page, "exploreButton", Place::Bottom(Pad, ButtonWidth, ButtonHeight), "", look);
    explore.caption.gameObject().SetName("exploreText");
    explore.caption.SetFontSize(Theme::TextBody);
    panel.exploreButton = &explore.button;
    panel.exploreText = &explore.caption;
}

} // namespace Verdalune::Templates
