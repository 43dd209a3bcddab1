#pragma once
// The building blocks every template builder uses: boxes placed in canvas
// units, panels and parchment cards, labels, leaf buttons with captions, round
// wood icon buttons, icons, progress bars, switches, scroll lists, the pop-up
// shell and the hint bubble, all in the look of Theme.h.
//
//   void BuildSettingsView(Engine::GameObject& root) {
//       auto& view = root.AddComponent<UI::Settings::SettingsView>();
//       Kit::Root(root, Kit::Place::Fill());
//       Kit::PopUpShell shell = Kit::PopUp(root, "Settings", {860, 560}, {.closeName = "exitButton"});
//       view.exitButton = shell.closeButton;
//       view.musicToggle = &Kit::Switch(*shell.content, "musicToggle", Kit::Place::TopLeft(0, 40, 440, 90),
//       "Sound");
//   }
//
// Placement. A Place says which edge or corner of the parent a box is measured
// from, how far, and its size: Place::TopLeft(32, 180, 400, 120) is 32 units in
// from the left edge and 180 down from the top. y counts down from the top edge,
// or up from the bottom edge in the Bottom* forms. Every box has a centred pivot,
// so its world position is its centre: hint bubbles point there and scale
// animations grow from the middle.
//
// Names. Pass the template field's name for a child the behaviour class holds
// (`actionButton`, `title`); otherwise a name that says what it is (`Icon`,
// `Backdrop`). Scripts find objects by these names (docs/automation.md).

#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Layout.h"
#include "templates/Theme.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Verdalune::Engine {
class AudioSource;
class Button;
class Image;
class RectTransform;
class ScrollRect;
class Slider;
class Text;
class Toggle;
struct Bitmap;
} // namespace Verdalune::Engine

namespace Verdalune::Templates {
class ScrollIndicator;
}

namespace Verdalune::Templates::Kit {

using Engine::GameObject;
using Engine::Vector2;

struct Place {
    Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vector2 offset{}; // where the centre sits from the anchors (canvas units, y up)
    Vector2 size{};   // beyond the anchors' span

    static Place TopLeft(float left, float top, float width, float height);
    static Place TopRight(float right, float top, float width, float height);
    static Place BottomLeft(float left, float bottom, float width, float height);
    static Place BottomRight(float right, float bottom, float width, float height);
    // Centred across, measured from the top or bottom edge; dx moves it right.
    static Place Top(float top, float width, float height, float dx = 0);
    static Place Bottom(float bottom, float width, float height, float dx = 0);
    // Centred up and down, measured from the left or right edge; dy moves it down.
    static Place Left(float left, float width, float height, float dy = 0);
    static Place Right(float right, float width, float height, float dy = 0);
    // In the middle, moved by (dx right, dy down).
    static Place Centre(float width, float height, float dx = 0, float dy = 0);
    // Stretched over the parent, minus the insets.
    static Place Fill(float left = 0, float top = 0, float right = 0, float bottom = 0);
    // Stretched across the parent (minus left and right), `height` tall, `top` down from its top.
    static Place Row(float top, float height, float left = 0, float right = 0);
    // A screen region, for children of a full-screen parent (Root, a pop-up window).
    static Place Of(const Theme::Region& region);
    // Only a size: for children of a layout group, which places them.
    static Place Sized(float width, float height);
};

// ---- boxes ----

Engine::RectTransform& Rect(GameObject& object);
// Places an object that already exists (a template's root): it gets a rect if it has none.
Engine::RectTransform& Root(GameObject& root, const Place& place);
GameObject& Box(GameObject& parent, std::string name, const Place& place);
// The children that are active themselves, in order: what a line of tags or numbers lays out.
std::vector<GameObject*> ShownChildren(GameObject& parent);

// ---- panels ----

Engine::Image& Panel(GameObject& parent, std::string name, const Place& place, const Theme::PanelLook& look);
// The look on an image that exists already.
Engine::Image& Paint(Engine::Image& image, const Theme::PanelLook& look);
// A parchment card with its soft shadow.
Engine::Image& Card(GameObject& parent, std::string name, const Place& place);

// ---- texts and pictures ----

// The player's text size as a factor (1 at 100 %): a template gives the words
// that much more room where its screen allows. Read as the template is built;
// every label follows a later change by itself, shrinking where its room is
// too small (never below its size at 100 %).
float TextScale(const GameObject& any);

Engine::Text& Label(GameObject& parent, std::string name, const Place& place, std::string text,
                    const Theme::TextLook& look = Theme::BodyText);
Engine::Text& Style(Engine::Text& text, const Theme::TextLook& look);
// A picture kept in proportion; taps go through it.
Engine::Image& Icon(GameObject& parent, std::string name, const Place& place, const Engine::Bitmap* sprite);
// A picture of the scene's asset store (null, logged once, when it has none of that name).
const Engine::Bitmap* Sprite(const GameObject& any, std::string_view atlas, std::string_view name);

// ---- controls ----

struct LabeledButton {
    Engine::Button& button;
    Engine::Image& face;
    Engine::Text& caption; // child "Caption"
};
// A pill-shaped button with a white bold caption (leaf green unless told otherwise).
LabeledButton LeafButton(GameObject& parent, std::string name, const Place& place, std::string caption,
                         const Theme::PanelLook& look = Theme::LeafLook);

struct IconButton {
    Engine::Button& button;
    Engine::Image& face;
    Engine::Image& icon; // child "Icon"
};
// A round wood button with a picture (the top bar's buttons); the place's width is its diameter.
IconButton RoundButton(GameObject& parent, std::string name, const Place& place, const Engine::Bitmap* icon);

// A progress bar: a track with a fill child "Fill" that the slider sizes.
Engine::Slider& Bar(GameObject& parent, std::string name, const Place& place,
                    const Theme::BarLook& look = Theme::LeafBar);

// Makes a press of `button` run `action` for as long as the button lives: the
// template's own wiring of a button to its behaviour.
void OnClick(Engine::Button& button, std::function<void()> action);

// An on/off switch with its label on the right; the whole row takes the tap.
Engine::Toggle& Switch(GameObject& parent, std::string name, const Place& place, std::string label);

// The bar that shows a scroll view runs past its view (a child "ScrollIndicator"; Scroll and
// List add one; a view made otherwise adds its own).
ScrollIndicator& AddScrollIndicator(Engine::ScrollRect& scroll, Engine::Color color = Theme::Hex(0x8A5A36, 0.55f));

struct ScrollView {
    Engine::ScrollRect& scroll;
    Engine::RectTransform& viewport; // the clipped window (the object named `name`)
    Engine::RectTransform& content;  // child "Content": as wide as the view, its pivot on its top edge
};
// A vertically scrolling window whose content places its children itself (the
// content's height is whatever its owner gives it).
ScrollView Scroll(GameObject& parent, std::string name, const Place& place);

struct ScrollList {
    Engine::ScrollRect& scroll;
    Engine::RectTransform& viewport; // the clipped window (the object named `name`)
    Engine::RectTransform& content;  // child "Content": parent of the rows, grows with them
    Engine::VerticalLayoutGroup& layout;
};
// A vertically scrolling list: rows put under `content` stack from the top with
// `spacing` between them, each as tall as its rect (or its layout element) says
// and as wide as the list.
ScrollList List(GameObject& parent, std::string name, const Place& place, float spacing = Theme::Gap,
                Engine::Padding padding = {0, 0, Theme::Gap, Theme::Gap});

// ---- pop-ups and hints ----

struct PopUpButtons {
    // The round close button in the card's top-right corner.
    bool close = true;
    std::string closeName = "CloseButton";
    // A leaf button at the bottom of the card, when it has a caption.
    std::string confirmCaption{};
    std::string confirmName = "ConfirmButton";
};

struct PopUpShell {
    Engine::Image* backdrop = nullptr; // "Backdrop": dims the screen and takes every tap behind the card
    Engine::Image* card = nullptr;     // "Card"
    Engine::Text* title = nullptr;     // "Title"
    GameObject* content = nullptr;     // "Content": the card below the title, above the confirm button
    Engine::Button* closeButton = nullptr;
    Engine::Button* confirmButton = nullptr;
    Engine::Text* confirmCaption = nullptr;
};
// The body of a pop-up window on `windowRoot`, which is stretched over its parent
// (the pop-up controller fills the screen): the backdrop, then the card centred
// on it, which pops in each time the window is shown.
PopUpShell PopUp(GameObject& windowRoot, std::string title, Vector2 cardSize,
                 const PopUpButtons& buttons = {});

struct HintBubble {
    Engine::RectTransform& bubble; // the object named `name`: card and arrows move together
    Engine::Image& card;           // child "Card"
    Engine::Text& text;            // the card's child, named `textName`
    Engine::Image& upArrow; // "upArrow", "leftArrow", "rightArrow", "downArrow": all shown; hide the ones not wanted
    Engine::Image& leftArrow;
    Engine::Image& rightArrow;
    Engine::Image& downArrow;
};
// A parchment speech bubble filling `place`, with a pointer on its top, left and
// right and bottom edges (the arrow pictures of the hints), its tips reaching past the edges.
HintBubble Bubble(GameObject& parent, std::string name, const Place& place, std::string textName = "Text");

// ---- sound ----

// A child "name" playing one clip of the scene's asset store.
Engine::AudioSource& Sound(GameObject& parent, std::string name, std::string_view clip, float volume = 1);

} // namespace Verdalune::Templates::Kit
