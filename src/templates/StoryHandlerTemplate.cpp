#include "art/ArtNames.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "features/story/StoryFold.h"
#include "features/story/StoryHandler.h"
#include "templates/ClickAction.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "templates/Pulse.h"

#include <algorithm>

namespace Verdalune::Templates {

namespace {

using Kit::Place;

// A parchment card: its strip on top (a book, a line, the fold knob) and, open,
// the page under it: the picture on the left (the pictures are 480 x 300), the
// text beside it and the glowing next-page button under the text, beside the
// picture. The hint points from the left at the button.
constexpr float CardInset = 6, Pad = 22;
constexpr float StripHeight = Theme::StoryFoldedHeight - 2 * CardInset;
constexpr float CardWidth = Theme::ScreenWidth - 2 * Theme::ScreenMargin;
constexpr float PictureTop = StripHeight, PictureHeight = 232, PictureWidth = PictureHeight * 480 / 300;
constexpr float TextLeft = Pad + PictureWidth + Pad, TextWidth = CardWidth - TextLeft - Pad;
constexpr float ButtonWidth = 300, ButtonHeight = 84;
constexpr float TextHeight = PictureHeight - ButtonHeight - 10;
constexpr float KnobSize = 44;

// The open page at the player's text size (`s`, 1 at 100 %): the button under the text
// that much taller, the text more (as wide as ever, larger words take more lines too),
// the page as tall as they are or as the picture.
struct Page {
    float textHeight, buttonHeight, buttonTop, openHeight;
};
constexpr Page PageAt(float s) {
    Page p{};
    p.textHeight = TextHeight * s * s * (1 + 0.5f * (s - 1)); // more again: the longest pages fill theirs at 100 %
    p.buttonHeight = ButtonHeight + 16 * (s - 1);
    const float height = std::max(PictureHeight, p.textHeight + 10 + p.buttonHeight);
    p.buttonTop = PictureTop + height - p.buttonHeight;
    p.openHeight = std::max(Theme::StoryOpenHeight, 2 * CardInset + PictureTop + height + Pad);
    return p;
}
// A little under body size; long pages shrink a little more to fit beside the picture.
constexpr Theme::TextLook StoryText{32, Theme::Moss, false, Theme::TextAlign::Left, Theme::TextVAlign::Middle};
constexpr Theme::TextLook StripText{30, Theme::Moss, false, Theme::TextAlign::Left, Theme::TextVAlign::Middle};

static_assert(Theme::StoryOpenHeight >= 2 * CardInset + PictureTop + PictureHeight + Pad,
              "the picture needs the open story area");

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

// The strip: the whole of it a button that opens or folds the page.
void BuildStrip(Engine::GameObject& card, Core::StoryFold& fold) {
    Engine::Image& strip = Kit::Panel(card, "StoryStrip", Place::Row(0, StripHeight), {Theme::Clear, Theme::Clear});
    strip.gameObject().AddComponent<Engine::Button>().SetTargetGraphic(&strip);
    ClickAction::Bind(strip.gameObject(), [&fold] { fold.Toggle(); });
    Kit::Icon(strip.gameObject(), "Book", Place::Left(Pad, 40, 40),
              Kit::Sprite(card, Art::ForestUiAtlas, Art::AlbumIcon));
    Engine::Text& line = Kit::Label(strip.gameObject(), "StripText",
                                    Place::Fill(Pad + 40 + Theme::Gap, 0, Pad + KnobSize + Theme::Gap, 0), "",
                                    StripText);
    line.SetWrap(false);
    fold.strip = &line;
    Theme::PanelLook disc = Theme::WoodLook;
    disc.radius = KnobSize / 2;
    disc.shadow = false;
    disc.outlineWidth = 2;
    Engine::Image& knob = Kit::Panel(strip.gameObject(), "Knob", Place::Right(Pad, KnobSize, KnobSize), disc);
    knob.SetRaycastTarget(false);
    fold.arrow = &Kit::Icon(knob.gameObject(), "_Arrow", Place::Centre(28, 28),
                            Kit::Sprite(card, Art::ForestUiAtlas, Art::ArrowDown));
}

} // namespace

// Under the resources: a parchment card with the story. Folded, one line; open,
// the page (see above). It opens by itself when a page waits.
void BuildStoryHandler(Engine::GameObject& root) {
    const Page page = PageAt(Kit::TextScale(root));
    const float ButtonTop = page.buttonTop;
    auto& story = root.AddComponent<Core::StoryHandler>();
    auto& fold = root.AddComponent<Core::StoryFold>();
    fold.story = &story;
    fold.foldedHeight = Theme::StoryFoldedHeight;
    fold.openHeight = page.openHeight;
    Kit::Root(root, Place::Of(Theme::StoryArea));
    Engine::Image& card =
        Kit::Card(root, "StoryCard", Place::Fill(Theme::ScreenMargin, CardInset, Theme::ScreenMargin, CardInset));
    card.SetRaycastTarget(false);
    Engine::GameObject& cardObject = card.gameObject();
    BuildStrip(cardObject, fold);

    story.storyImage =
        &Kit::Icon(cardObject, "storyImage", Place::TopLeft(Pad, PictureTop, PictureWidth, PictureHeight), nullptr);
    story.storyDescription = &Kit::Label(cardObject, "storyDescription",
                                         Place::TopLeft(TextLeft, PictureTop, TextWidth, page.textHeight), "", StoryText);
    story.storyDescription->SetMinScale(0.75f);

    Kit::LabeledButton next = Kit::LeafButton(
        cardObject, "_NextStoryButton", Place::TopRight(Pad, ButtonTop, ButtonWidth, page.buttonHeight), "Next page");
    next.face.SetShadow(Theme::Hex(0xFFE27A, 0.85f), 30, {0, 0});
    next.face.SetOutline(Theme::Gold, 4);
    next.face.gameObject().AddComponent<Pulse>();
    Kit::OnClick(next.button, [&story] { story.ShowNextStory(); });
    next.face.gameObject().SetActive(false);
    story._NextStoryButton = &next.button;

    const float middle = ButtonTop + page.buttonHeight / 2;
    Engine::GameObject& burst = Kit::Box(
        cardObject, "newStoryParticles", Place::TopRight(Pad + ButtonWidth / 2 - 5, middle - 5, 10, 10));
    StoryBurst(burst.AddComponent<Engine::ParticleSystem>());
    story.newStoryParticles = burst.GetComponent<Engine::ParticleSystem>();
    // The hint points at the button's left end.
    story.hintHandle =
        &Kit::Box(cardObject, "hintHandle", Place::TopRight(Pad + ButtonWidth + 5, middle - 5, 10, 10)).transform();

    // The open page's parts sit straight on the card (scripts know them there) and fade together.
    for (Engine::GameObject* part : {&story.storyImage->gameObject(), &story.storyDescription->gameObject(),
                                     &next.face.gameObject(), &story.hintHandle->gameObject()})
        fold.page.push_back(&part->AddComponent<Engine::CanvasGroup>());
}

} // namespace Verdalune::Templates
