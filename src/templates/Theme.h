#pragma once
// The look of the game in one place: the forest palette, text sizes, corner
// radii, shadows, the standard looks of panels, buttons and bars, and the
// regions of the main screen. Template builders take every colour and size from
// here (through Kit.h); behaviour classes never do.
//
// Units are canvas units of the 1080 x 1920 portrait reference canvas, drawn at
// 540 x 960 by default: a text size of 40 is 20 pixels in the default window.

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/ui/RichText.h"

#include <optional>

namespace Verdalune::Templates::Theme {

using Engine::Color;
using Engine::TextAlign;
using Engine::TextVAlign;
using Engine::Vector2;

constexpr Color Hex(unsigned rgb, float alpha = 1) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// ---- palette ----

// The deep green behind everything, top to bottom, and its soft light glows.
inline constexpr Color ForestTop = Hex(0x24493A), ForestBottom = Hex(0x0E2118);
inline constexpr Color Glow = Hex(0x9FD08A, 0.10f), GlowHaze = Hex(0x9FD08A, 0.004f);
// Cards.
inline constexpr Color Parchment = Hex(0xF4EFDD), ParchmentLow = Hex(0xE4DCC2);
inline constexpr Color ParchmentRow = Hex(0xFBF8EE), ParchmentRowAlt = Hex(0xF0EAD6);
inline constexpr Color ParchmentInset = Hex(0xE9E2CB); // wells inside a card (lists, slots)
// Text on cards, and on the dark forest.
inline constexpr Color Moss = Hex(0x2E4A32), MossSoft = Hex(0x5C7560);
inline constexpr Color Cream = Hex(0xF4EFDD), CreamSoft = Hex(0xCFE3C8), FootnoteGreen = Hex(0xA9C7A0);
inline constexpr Color White = Hex(0xFFFFFF);
// Wood: frames, round buttons, the tab bar.
inline constexpr Color Wood = Hex(0x8A5A36), WoodDeep = Hex(0x6B4226), WoodLight = Hex(0xC89B6A);
// Primary buttons, highlights and special progress, water-ish bars, empty tracks.
inline constexpr Color Leaf = Hex(0x69B062), LeafDeep = Hex(0x3F7D44);
inline constexpr Color Gold = Hex(0xE8C458), GoldDeep = Hex(0xC89B22);
inline constexpr Color Sky = Hex(0x8FD3E8), SkyDeep = Hex(0x4E9FC0);
inline constexpr Color Track = Hex(0xD2CAB0), TrackDeep = Hex(0xC7BFA4);
// Hint bubbles (the colours of the hint arrow pictures).
inline constexpr Color Bubble = Hex(0xFDF6E3), BubbleLow = Hex(0xF3E9CC), BubbleEdge = Hex(0x5B4A2F);
// Shadows and the dimmed backdrop behind pop-ups.
inline constexpr Color ShadowColor = Hex(0x0A1A10, 0.38f);
inline constexpr Color BackdropColor = Hex(0x000000, 0.55f);
inline constexpr Color Clear = Hex(0x000000, 0);

// ---- sizes ----

// Text: body >= 34, small print >= 30, titles 44-56.
inline constexpr float TextTitle = 52, TextHeading = 44, TextBody = 36, TextSmall = 30, TextCaption = 40;
// Corner radii.
inline constexpr float RadiusCard = 36, RadiusPopUp = 40, RadiusInset = 24, RadiusBubble = 32;
// A soft shadow under cards and buttons.
inline constexpr float ShadowBlur = 26;
inline constexpr Vector2 ShadowOffset{0, -8};
// Spacing: outer margin of the screen, padding inside cards, gaps between pieces.
inline constexpr float ScreenMargin = 32, Padding = 32, Gap = 16;
// Controls.
inline constexpr float ButtonHeight = 110, RoundButtonSize = 110, CloseButtonSize = 84, BarHeight = 34;
inline constexpr float SwitchWidth = 130, SwitchHeight = 70;
inline constexpr float HintArrowSize = 88;

// ---- standard looks ----

// A filled panel: a vertical gradient, rounded corners, optional shadow and outline.
struct PanelLook {
    Color top;
    Color bottom;
    float radius = 0;
    bool shadow = false;
    std::optional<Color> outline{};
    float outlineWidth = 0;
};

inline constexpr PanelLook BackgroundLook{ForestTop, ForestBottom, 0};
inline constexpr PanelLook CardLook{Parchment, ParchmentLow, RadiusCard, true};
inline constexpr PanelLook PopUpCardLook{Parchment, ParchmentLow, RadiusPopUp, true, WoodLight, 6};
inline constexpr PanelLook InsetLook{ParchmentInset, ParchmentInset, RadiusInset};
inline constexpr PanelLook WoodLook{Wood, WoodDeep, RadiusCard, true, WoodLight, 4};
inline constexpr PanelLook LeafLook{Leaf, LeafDeep, ButtonHeight / 2, true};
inline constexpr PanelLook GoldLook{Gold, GoldDeep, ButtonHeight / 2, true};
inline constexpr PanelLook BubbleLook{Bubble, BubbleLow, RadiusBubble, true, BubbleEdge, 4};
inline constexpr PanelLook BackdropLook{BackdropColor, BackdropColor, 0};
// A button that cannot be pressed now: pale and flat, its caption grey. Against the
// leaf green of one that can, and for its caption on it, the contrast is over 3:1.
inline constexpr Color DisabledFace = Hex(0xF7F5F0), DisabledEdge = Hex(0x9E9786), DisabledCaption = Hex(0x756E60);
inline constexpr PanelLook DisabledButtonLook{DisabledFace, DisabledFace, ButtonHeight / 2, false, DisabledEdge, 3};
// Dark plates on cards, under the texts the game colours white, green or grey
// (generator names, price tags, unit counts).
inline constexpr Color Plate = Hex(0x2E4A32), PlateLow = Hex(0x203626);
inline constexpr PanelLook PlateLook{Plate, PlateLow, RadiusInset};
// Chips on the dark forest (the category filters): glassy dark with a light wood edge
// and cream words; the chip whose filter applies turns to cream with dark words.
inline constexpr Color Chip = Hex(0x0E2118, 0.66f);
inline constexpr PanelLook ChipLook{Chip, Chip, 40, false, WoodLight, 3};
inline constexpr PanelLook ChipSelectedLook{Cream, ParchmentLow, 40, false, White, 3};

// A progress bar: the empty track and the fill.
struct BarLook {
    Color fillTop;
    Color fillBottom;
    Color trackTop = Track;
    Color trackBottom = TrackDeep;
};
inline constexpr BarLook LeafBar{Leaf, LeafDeep};
inline constexpr BarLook SkyBar{Sky, SkyDeep};
inline constexpr BarLook GoldBar{Gold, GoldDeep};

// A kind of text.
struct TextLook {
    float size = TextBody;
    Color color = Moss;
    bool bold = false;
    TextAlign align = TextAlign::Left;
    TextVAlign valign = TextVAlign::Middle;
};

inline constexpr TextLook TitleText{TextTitle, Moss, true, TextAlign::Center};
inline constexpr TextLook HeadingText{TextHeading, Moss, true};
inline constexpr TextLook BodyText{TextBody, Moss};
inline constexpr TextLook SecondaryText{TextBody, MossSoft};
inline constexpr TextLook SmallText{TextSmall, MossSoft};
inline constexpr TextLook CaptionText{TextCaption, White, true, TextAlign::Center};
inline constexpr TextLook OnForestText{TextBody, Cream};
inline constexpr TextLook HintText{TextBody, Moss, false, TextAlign::Center};

// ---- the main screen, top to bottom ----
//
// The one place the screen is laid out. Each region starts where the one above
// ends. Two of them change height while the game runs: the resources card (the
// balances needed now, or all of them) and the story area (a one-line strip, or
// the open page); the screen layout (ScreenLayout.h) then moves everything below
// and the panel area takes what is left. The regions here are the resting
// ones: both folded.

struct Region {
    float left = 0, top = 0, width = 0, height = 0;
    constexpr float Bottom() const { return top + height; }
    constexpr float Right() const { return left + width; }
    // The same region with `inset` taken off every side.
    constexpr Region Inset(float inset) const {
        return {left + inset, top + inset, width - 2 * inset, height - 2 * inset};
    }
    // The same left and width, from `newTop` down, `newHeight` tall.
    constexpr Region At(float newTop, float newHeight) const { return {left, newTop, width, newHeight}; }
};

inline constexpr float ScreenWidth = 1080, ScreenHeight = 1920;

inline constexpr float TopBarHeight = 120;       // settings button left, the forest's name, album button right
inline constexpr float ResourcesHeight = 196;    // the balances needed now, two rows of two
inline constexpr float StoryFoldedHeight = 84;   // the story as a one-line strip
inline constexpr float StoryOpenHeight = 340;    // the page: its picture, its text and the next-page button
inline constexpr float TaskStripHeight = 84;     // the current task: its line and its bar
inline constexpr float PanelToolbarHeight = 100; // filter bar and buy-count button, on the Forest panel only
inline constexpr float TabBarHeight = 150;       // location buttons
// A generator row, whatever its prices (they share one line), and the list's air around rows.
inline constexpr float GeneratorRowHeight = 204, RowGap = 12;
// However far the resources card opens, the panels keep this much.
inline constexpr float PanelMinimumHeight = 640;

inline constexpr Region Screen{0, 0, ScreenWidth, ScreenHeight};
inline constexpr Region TopBar{0, 0, ScreenWidth, TopBarHeight};
inline constexpr Region ResourcesPanel{0, TopBar.Bottom(), ScreenWidth, ResourcesHeight};
inline constexpr Region StoryArea{0, ResourcesPanel.Bottom(), ScreenWidth, StoryFoldedHeight};
inline constexpr Region TaskStrip{0, StoryArea.Bottom(), ScreenWidth, TaskStripHeight};
inline constexpr Region TabBar{0, ScreenHeight - TabBarHeight, ScreenWidth, TabBarHeight};
// Everything between the task strip and the tab bar: the toolbar, then the panel shown.
inline constexpr Region PanelArea{0, TaskStrip.Bottom(), ScreenWidth, TabBar.top - TaskStrip.Bottom()};
inline constexpr Region PanelToolbar{0, PanelArea.top, ScreenWidth, PanelToolbarHeight};
// The filter buttons take the toolbar's left part, the buy-count button its right end.
inline constexpr float BuyCountWidth = 220;
inline constexpr Region FilterBar{ScreenMargin, PanelToolbar.top,
                                  ScreenWidth - 3 * ScreenMargin - BuyCountWidth, PanelToolbarHeight};
inline constexpr Region BuyCountStrip{ScreenWidth - ScreenMargin - BuyCountWidth, PanelToolbar.top,
                                      BuyCountWidth, PanelToolbarHeight};
// Where the generator list is shown (below the toolbar), and every other main panel (without it).
inline constexpr Region PanelContent{0, PanelToolbar.Bottom(), ScreenWidth, TabBar.top - PanelToolbar.Bottom()};
inline constexpr Region PanelContentWithoutToolbar = PanelArea;
// The most the resources card may take when it shows every balance.
inline constexpr float ResourcesOpenMaximum =
    TabBar.top - TopBar.Bottom() - StoryFoldedHeight - TaskStripHeight - PanelToolbarHeight - PanelMinimumHeight;

static_assert(PanelContent.height >= 1100, "the regions above leave too little room for the generator list");
static_assert(ResourcesOpenMaximum >= 2 * ResourcesHeight, "the whole resources card needs room to open");
static_assert(TabBar.top - TopBar.Bottom() - ResourcesHeight - StoryOpenHeight - TaskStripHeight -
                      PanelToolbarHeight >= PanelMinimumHeight,
              "an open page leaves the panels their room");

} // namespace Verdalune::Templates::Theme
