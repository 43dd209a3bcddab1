/*
 * Builds the pop-up that greets the player after a wisp's visit, as objects under the given root.
 * The window component is added first, because the shell's confirm button is handed to it and the
 * shortcut's press handler refers to it. The shared pop-up shell supplies frame, title and confirm
 * button; the picture and message are placed from the top of its content, the shortcut from the
 * bottom. Heights that depend on the words follow the text scale.
 */
#include "art/ArtNames.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "features/knowledge/WispRewardWindow.h"
#include "model/ForestResources.h"
#include "templates/GameTemplates.h"
#include "templates/Kit.h"
#include "ui/WispsButton.h"

namespace Verdalune::Templates {

using Kit::Place;

namespace {
// Sizes at text scale 1; the message and card heights are scaled from these in the builder.
constexpr float CardWidth = 860, CardHeight = 900, Picture = 240, MessageHeight = 170;
constexpr float ShortcutWidth = 440;
} // namespace

// The pop-up card: the wisp on its deep blue disc, its greeting, a shortcut to
// the Wisps panel (which also closes the window) and the confirm button.
void BuildWispRewardWindow(Engine::GameObject& root) {
    // Larger words: the greeting takes more lines, the card grows by them and its title.
    const float s = Kit::TextScale(root);
    // Squared because larger words are both taller and wrap into more lines: at scale 1.5 the
    // message gets 170 * 2.25 = 382.5 instead of 170. The card grows by the same 212.5, plus 80 *
    // 0.5 = 40 for its title, to 1152.5.
    const float messageHeight = MessageHeight * s * s;
    auto& window = root.AddComponent<UI::WispRewardWindow>();
    Kit::PopUpShell shell = Kit::PopUp(root, "A wisp came by",
                                       {CardWidth, CardHeight + messageHeight - MessageHeight + 80 * (s - 1)},
                                       {.close = false, .confirmCaption = "Thank you", .confirmName = "_Confirm"});
    window._Confirm = shell.confirmButton;
    Engine::GameObject& content = *shell.content;

    // A square with a corner radius of half its side, 120 of 240, which rounds it into a disc.
    Engine::Image& disc = Kit::Panel(content, "PictureFrame", Place::Top(24, Picture, Picture),
                                     {Theme::Hex(0x2B5E74), Theme::Hex(0x1B3F52), Picture / 2, true,
                                      Theme::WoodLight, 5});
    // The disc is only decoration, so it takes no pointer hits.
    disc.SetRaycastTarget(false);
    // The resource's numeric value picks the atlas that holds its big picture.
    const int wisps = static_cast<int>(Model::ForestResources::Wisps);
    Kit::Icon(disc.gameObject(), "Picture", Place::Centre(Picture - 50, Picture - 50),
              Kit::Sprite(root, Art::BigPictureAtlases[static_cast<std::size_t>(Art::BigPictureAtlasIndex(wisps))],
                          Art::BigIconName("Wisps")));

    // Starts 28 below the disc, at 24 + 240 + 28 = 292 from the top; a change to the picture's
    // size moves it along.
    Kit::Label(content, "Message", Place::Row(24 + Picture + 28, messageHeight, Theme::Padding, Theme::Padding),
               "It circled you twice, laughed like a bell and was gone.\nThe wisps are glad you are here.",
               {Theme::TextBody, Theme::Moss, false, Theme::TextAlign::Center});

    Kit::LabeledButton shortcut =
        Kit::LeafButton(content, "wispsButton", Place::Bottom(Theme::Gap * 2, ShortcutWidth, Theme::ButtonHeight),
                        "Visit the wisps", Theme::GoldLook);
    Kit::Style(shortcut.caption, {Theme::TextCaption, Theme::Moss, true, Theme::TextAlign::Center});
    auto& wispsButton = shortcut.button.gameObject().AddComponent<UI::WispsButton>();
    wispsButton.wispsButton = &shortcut.button;
    // The captured reference is to the component on root, not to a local, so it stays good after
    // this function returns.
    Kit::OnClick(shortcut.button, [&window] { window.Close(); });
}

} // namespace Verdalune::Templates
