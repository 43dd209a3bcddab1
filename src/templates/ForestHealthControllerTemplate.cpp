#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "features/travel/ForestHealthController.h"
#include "templates/AtLeastItsView.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"

namespace Verdalune::Templates {

using Kit::Place;

namespace {

constexpr float CardInset = 12, Pad = 24, Step = 10;
constexpr float TitleHeight = 60;
constexpr float DescriptionHeight = 148; // three lines
constexpr float BarHeight = 52;
constexpr float TasksHeight = 268; // the heading and four tasks
constexpr float ButtonWidth = 660, ButtonHeight = Theme::ButtonHeight;
constexpr Theme::TextLook TaskText{32, Theme::Cream, false, Theme::TextAlign::Left, Theme::TextVAlign::Middle};

// The card's parts at the player's text size (`s`, 1 at 100 %): each line that much taller,
// the plea more (as wide as ever, larger words take more lines too).
struct Metrics {
    float titleHeight, descriptionTop, descriptionHeight, barTop, barHeight, tasksTop, tasksHeight, buttonHeight;
};
constexpr Metrics CardMetrics(float s) {
    Metrics m{};
    m.titleHeight = TitleHeight * s;
    m.descriptionTop = Pad + m.titleHeight;
    m.descriptionHeight = DescriptionHeight * s * s;
    m.barTop = m.descriptionTop + m.descriptionHeight + Step;
    m.barHeight = BarHeight * s;
    m.tasksTop = m.barTop + m.barHeight + Step;
    m.tasksHeight = TasksHeight * s;
    m.buttonHeight = ButtonHeight * s;
    return m;
}
constexpr float CardHeight(float s) {
    const Metrics m = CardMetrics(s);
    return m.tasksTop + m.tasksHeight + Step + m.buttonHeight + Pad + 2 * CardInset;
}

static_assert(CardHeight(1) <= Theme::PanelContent.height, "the forest health card needs the panel area");

} // namespace

// The panel area below the toolbar: one parchment card with the forest's plea,
// the gold health bar with its percentage as the hero, the tasks on a dark
// plate (met ones in green) and the leaf button that explores the catastrophe.
// Once explored, the bar and the button go and a note takes the tasks' place.
void BuildForestHealthController(Engine::GameObject& root) {
    const float s = Kit::TextScale(root);
    const Metrics m = CardMetrics(s);
    auto& panel = root.AddComponent<UI::ForestHealthController>();
    Kit::Root(root, Place::Of(Theme::PanelContent));
    // The panel scrolls its card when the card needs more room than it has (a larger text
    // size with the story open); clear, it takes the drags that land beside the card.
    root.AddComponent<Engine::Image>().SetColor(Theme::Clear);
    root.AddComponent<Engine::RectMask2D>();
    auto& scroll = root.AddComponent<Engine::ScrollRect>();
    // The card with the room above and under it: as tall as the panel, or as its parts need.
    Engine::GameObject& page = Kit::Box(root, "HealthCard", Place::Fill());
    Engine::RectTransform& pageRect = Kit::Rect(page);
    pageRect.SetAnchors({0, 1}, {1, 1});
    pageRect.SetPivot({0.5f, 1});
    pageRect.SetSizeDelta({-2 * Theme::ScreenMargin, CardHeight(s)});
    pageRect.SetAnchoredPosition({0, 0});
    page.AddComponent<AtLeastItsView>().least = CardHeight(s);
    scroll.SetContent(&pageRect);
    Kit::AddScrollIndicator(scroll);
    Kit::Card(page, "Parchment", Place::Fill(0, CardInset, 0, CardInset)).SetRaycastTarget(false);

    Kit::Label(page, "Title", Place::Row(CardInset + Pad, m.titleHeight, Pad, Pad), "Forest Health", Theme::HeadingText);
    panel.forestHealthDescription =
        &Kit::Label(page, "forestHealthDescription", Place::Row(CardInset + m.descriptionTop, m.descriptionHeight, Pad, Pad), "",
                    {Theme::TextBody, Theme::MossSoft, false, Theme::TextAlign::Left, Theme::TextVAlign::Top});

    panel.forestHealthSlider = &Kit::Bar(page, "forestHealthSlider", Place::Row(CardInset + m.barTop, m.barHeight, Pad, Pad),
                                         Theme::GoldBar);
    panel.percentValue = &Kit::Label(panel.forestHealthSlider->gameObject(), "percentValue", Place::Fill(), "0%",
                                     {Theme::TextBody, Theme::Moss, true, Theme::TextAlign::Center});

    // The plate holds the tasks, and once explored the note in their place.
    Engine::Image& plate =
        Kit::Panel(page, "TasksPlate", Place::Row(CardInset + m.tasksTop, m.tasksHeight, Pad, Pad), Theme::PlateLook);
    plate.SetRaycastTarget(false);
    panel.tasksList = &Kit::Label(plate.gameObject(), "tasksList", Place::Fill(28, 0, 28, 0), "", TaskText);
    panel.checkStoryResult = &Kit::Label(
        plate.gameObject(), "checkStoryResult", Place::Fill(28, 0, 28, 0),
        "You have reached the heart of the catastrophe.\nRead what happened in the story above.",
        {Theme::TextBody, Theme::Gold, true, Theme::TextAlign::Center, Theme::TextVAlign::Middle});
    panel.checkStoryResult->gameObject().SetActive(false);

    Theme::PanelLook look = Theme::LeafLook;
    look.radius = m.buttonHeight / 2;
    Kit::LabeledButton explore =
        Kit::LeafButton(page, "exploreButton", Place::Bottom(CardInset + Pad, ButtonWidth, m.buttonHeight), "", look);
    explore.caption.gameObject().SetName("exploreText");
    explore.caption.SetFontSize(Theme::TextBody);
    panel.exploreButton = &explore.button;
    panel.exploreText = &explore.caption;
}

} // namespace Verdalune::Templates
