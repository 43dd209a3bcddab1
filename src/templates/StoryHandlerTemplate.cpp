#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "features/story/StoryHandler.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "templates/Pulse.h"

namespace Verdalune::Templates {

namespace {

// The page as a spread: the text on the left, the picture beside it (the pictures
// are 480 x 300). The hint points from the left at the button on the picture's
// lower right corner, so the bubble covers the text for its few seconds, never the button.
constexpr float PictureWidth = 420, PictureHeight = PictureWidth * 300 / 480;
constexpr float CardInset = Theme::Gap / 2, Pad = 22;
constexpr float TextWidth = Theme::ScreenWidth - 2 * Theme::ScreenMargin - 3 * Pad - PictureWidth;
constexpr float ButtonWidth = 290, ButtonHeight = 96;
constexpr float ButtonRight = Pad - 12, ButtonBottom = Pad + 30;
// A little under body size: the longest pages take nine lines beside the picture.
constexpr Theme::TextLook StoryText{32, Theme::Moss, false, Theme::TextAlign::Left,
                                    Theme::TextVAlign::Middle};

static_assert(Theme::StoryArea.height >= PictureHeight + 2 * (Pad + CardInset),
              "the picture needs the story area");

// Gold and leaf sparkles thrown wide around the button, falling slowly.
void StoryBurst(Engine::ParticleSystem& particles) {
    Engine::ParticleSystem::Settings& s = particles.settings();
    s.burstCount = Core::StoryHandler::NewStoryParticles;
    s.lifetimeMin = 0.6f;
    s.lifetimeMax = 1.4f;
    s.speedMin = 160;
    s.speedMax = 640;
    s.sizeMin = 5;
    s.sizeMax = 14;
    s.gravity = -180;
    s.drag = 2.4f;
    s.spawnRadius = 40;
    s.colorA = Theme::Hex(0xFFE27A, 0.95f);
    s.colorB = Theme::Hex(0xB8E68C, 0.9f);
}

} // namespace

// Under the resources: a parchment card with the page's text and its picture, the
// hero of the screen; the glowing next-page button on the picture's
// corner while a page waits, the burst and the hint around it.
void BuildStoryHandler(Engine::GameObject& root) {
    auto& story = root.AddComponent<Core::StoryHandler>();
    Kit::Root(root, Kit::Place::Of(Theme::StoryArea));
    Engine::Image& card = Kit::Card(
        root, "StoryCard", Kit::Place::Fill(Theme::ScreenMargin, CardInset, Theme::ScreenMargin, CardInset));
    card.SetRaycastTarget(false);
    Engine::GameObject& page = card.gameObject();

    story.storyDescription = &Kit::Label(
        page, "storyDescription", Kit::Place::TopLeft(Pad, Pad, TextWidth, PictureHeight), "", StoryText);
    story.storyImage =
        &Kit::Icon(page, "storyImage", Kit::Place::TopRight(Pad, Pad, PictureWidth, PictureHeight), nullptr);

    Kit::LabeledButton next = Kit::LeafButton(
        page, "_NextStoryButton",
        Kit::Place::BottomRight(ButtonRight, ButtonBottom, ButtonWidth, ButtonHeight), "Next page");
    next.face.SetShadow(Theme::Hex(0xFFE27A, 0.85f), 30, {0, 0});
    next.face.SetOutline(Theme::Gold, 4);
    next.face.gameObject().AddComponent<Pulse>();
    Kit::OnClick(next.button, [&story] { story.ShowNextStory(); });
    next.face.gameObject().SetActive(false);
    story._NextStoryButton = &next.button;

    constexpr float middle = ButtonBottom + ButtonHeight / 2;
    Engine::GameObject& burst =
        Kit::Box(page, "newStoryParticles",
                 Kit::Place::BottomRight(ButtonRight + ButtonWidth / 2 - 5, middle - 5, 10, 10));
    StoryBurst(burst.AddComponent<Engine::ParticleSystem>());
    story.newStoryParticles = burst.GetComponent<Engine::ParticleSystem>();
    // The hint points at the button's left end from over the picture. Last, so the
    // bubble made under it is drawn over the page.
    story.hintHandle = &Kit::Box(page, "hintHandle",
                                 Kit::Place::BottomRight(ButtonRight + ButtonWidth + 5, middle - 5, 10, 10))
                            .transform();
}

} // namespace Verdalune::Templates
