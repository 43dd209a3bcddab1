/*
 * Builds UI objects in layers: a Place turns edge distances into anchors, a centre offset and a
 * size, Root writes these to a rect, and Box creates a child that has them. Panel, Label and Icon
 * put one graphic on a Box, and the controls, scroll views, pop-up and bubble are assembled from
 * those. Children are created from back to front, so the order of calls in a builder decides what
 * covers what. The returned references and pointers refer to components on the scene's objects,
 * not to copies.
 */
#include "templates/Kit.h"

#include "art/ArtNames.h"
#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "templates/DisabledLook.h"
#include "templates/PopIn.h"
#include "templates/ScrollIndicator.h"

#include <algorithm>

namespace Verdalune::Templates::Kit {

using namespace Engine;

// ---- places ----

namespace {

// The wiring OnClick makes: it lives on the button's object and ends with it.
class ClickAction : public Component {
public:
    Subscription subscription;
};

// Both anchors are the same point, so the parent spans nothing between them and the size given is
// the full size of the box.
Place At(Vector2 anchor, Vector2 centre, float width, float height) {
    return Place{anchor, anchor, centre, {width, height}};
}

} // namespace

// TopLeft(32, 180, 400, 120) puts the centre at (232, -240) from the top-left corner: half the
// size is added because offsets go to the centre, and y is negated because it points up.
Place Place::TopLeft(float left, float top, float width, float height) {
    return At({0, 1}, {left + width / 2, -(top + height / 2)}, width, height);
}
Place Place::TopRight(float right, float top, float width, float height) {
    return At({1, 1}, {-(right + width / 2), -(top + height / 2)}, width, height);
}
Place Place::BottomLeft(float left, float bottom, float width, float height) {
    return At({0, 0}, {left + width / 2, bottom + height / 2}, width, height);
}
Place Place::BottomRight(float right, float bottom, float width, float height) {
    return At({1, 0}, {-(right + width / 2), bottom + height / 2}, width, height);
}
Place Place::Top(float top, float width, float height, float dx) {
    return At({0.5f, 1}, {dx, -(top + height / 2)}, width, height);
}
Place Place::Bottom(float bottom, float width, float height, float dx) {
    return At({0.5f, 0}, {dx, bottom + height / 2}, width, height);
}
// dy is negated here, and in Right and Centre, because callers count it downwards while offsets
// point up.
Place Place::Left(float left, float width, float height, float dy) {
    return At({0, 0.5f}, {left + width / 2, -dy}, width, height);
}
Place Place::Right(float right, float width, float height, float dy) {
    return At({1, 0.5f}, {-(right + width / 2), -dy}, width, height);
}
Place Place::Centre(float width, float height, float dx, float dy) {
    return At({0.5f, 0.5f}, {dx, -dy}, width, height);
}
// The size is negative because it is added to the parent's span. With left = 100 in a parent 600
// wide, the box is 600 - 100 = 500 wide and its centre moves 50 to the right, so the right edge
// stays put.
Place Place::Fill(float left, float top, float right, float bottom) {
    return Place{
        {0, 0}, {1, 1}, {(left - right) / 2, (bottom - top) / 2}, {-(left + right), -(top + bottom)}};
}
// Mixes both kinds of size: across, the insets are taken off the parent's width; down, the anchors
// coincide, so height is the real height.
Place Place::Row(float top, float height, float left, float right) {
    return Place{{0, 1}, {1, 1}, {(left - right) / 2, -(top + height / 2)}, {-(left + right), height}};
}
Place Place::Of(const Theme::Region& region) {
    return TopLeft(region.left, region.top, region.width, region.height);
}
Place Place::Sized(float width, float height) {
    return At({0.5f, 0.5f}, {}, width, height);
}

// ---- boxes ----

RectTransform& Rect(GameObject& object) {
    // Adds a rect only when the transform is not one already, so repeated calls on an object
    // return the same rect.
    if (auto* rt = dynamic_cast<RectTransform*>(&object.transform())) return *rt;
    return object.AddComponent<RectTransform>();
}

std::vector<GameObject*> ShownChildren(GameObject& parent) {
    std::vector<GameObject*> shown;
    // Looks at each child's own flag, not its ancestors', so the result is the same while the
    // parent itself is hidden.
    for (std::size_t i = 0; i < parent.childCount(); ++i)
        if (parent.GetChild(i).activeSelf()) shown.push_back(&parent.GetChild(i));
    return shown;
}

RectTransform& Root(GameObject& root, const Place& place) {
    RectTransform& rt = Rect(root);
    // Place offsets are computed to the centre of the box; with another pivot every placed box
    // would be shifted by part of its size.
    rt.SetPivot({0.5f, 0.5f});
    rt.SetAnchors(place.anchorMin, place.anchorMax);
    rt.SetSizeDelta(place.size);
    rt.SetAnchoredPosition(place.offset);
    return rt;
}

GameObject& Box(GameObject& parent, std::string name, const Place& place) {
    // Created with a RectTransform from the start, so Root finds one and does not have to add it.
    GameObject& o = parent.scene().CreateObject<RectTransform>(std::move(name), &parent);
    Root(o, place);
    return o;
}

// ---- panels ----

Image& Paint(Image& image, const Theme::PanelLook& look) {
    // The shadow and outline are cleared when the look has none, so an image can be repainted from
    // one look to another without keeping either from before.
    image.SetColor(look.top);
    image.SetGradient(look.bottom);
    image.SetCornerRadius(look.radius);
    if (look.shadow)
        image.SetShadow(Theme::ShadowColor, Theme::ShadowBlur, Theme::ShadowOffset);
    else
        image.ClearShadow();
    if (look.outline)
        image.SetOutline(*look.outline, look.outlineWidth);
    else
        image.ClearOutline();
    return image;
}

Image& Panel(GameObject& parent, std::string name, const Place& place, const Theme::PanelLook& look) {
    GameObject& o = Box(parent, std::move(name), place);
    return Paint(o.AddComponent<Image>(), look);
}

Image& Card(GameObject& parent, std::string name, const Place& place) {
    return Panel(parent, std::move(name), place, Theme::CardLook);
}

// ---- texts and pictures ----

float TextScale(const GameObject& any) {
    // The setting is reached through a pointer and may be absent; a missing, zero or negative
    // value counts as 1, so heights multiplied by the result never collapse.
    const float* scale = any.scene().services().textScale;
    return scale && *scale > 0 ? *scale : 1.0f;
}

Text& Style(Text& text, const Theme::TextLook& look) {
    text.SetFontSize(look.size);
    text.SetColor(look.color);
    text.SetBold(look.bold);
    text.SetAlignment(look.align);
    text.SetVerticalAlignment(look.valign);
    return text;
}

Text& Label(GameObject& parent, std::string name, const Place& place, std::string text,
            const Theme::TextLook& look) {
    GameObject& o = Box(parent, std::move(name), place);
    Text& t = Style(o.AddComponent<Text>(), look);
    t.SetText(std::move(text));
    return t;
}

Image& Icon(GameObject& parent, std::string name, const Place& place, const Bitmap* sprite) {
    GameObject& o = Box(parent, std::move(name), place);
    Image& image = o.AddComponent<Image>();
    // The sprite may be null: Sprite returns null when there is no store, and a builder may leave
    // the picture to be set later.
    image.SetSprite(sprite);
    image.SetPreserveAspect(true);
    // Icons lie on top of buttons, and would otherwise catch the tap meant for the face below.
    image.SetRaycastTarget(false);
    return image;
}

const Bitmap* Sprite(const GameObject& any, std::string_view atlas, std::string_view name) {
    AssetStore* assets = any.scene().services().assets;
    return assets ? assets->GetSprite(atlas, name) : nullptr;
}

// ---- controls ----

LabeledButton LeafButton(GameObject& parent, std::string name, const Place& place, std::string caption,
                         const Theme::PanelLook& look) {
    Image& face = Panel(parent, std::move(name), place, look);
    Button& button = face.gameObject().AddComponent<Button>();
    button.SetTargetGraphic(&face);
    // The side inset is capped at a third of the height, so a button 60 high gives up at most 20
    // on each side and a small one keeps room for its caption.
    const float inset = std::min(Theme::Padding, place.size.y / 3);
    Text& text = Label(face.gameObject(), "Caption", Place::Fill(inset, 0, inset, 0), std::move(caption),
                       Theme::CaptionText);
    // One line, shrunk where the button is too short for it.
    text.SetWrap(false);
    text.SetMinScale(0.7f);
    // Its own look says when it cannot be pressed, not a tint over the green.
    button.tints().disabled = {1, 1, 1, 1};
    // Receives the parts it has to restyle together with the look and caption colour of the
    // enabled state. A builder that repaints the face afterwards must update enabledLook too, or
    // the two will disagree.
    auto& disabled = face.gameObject().AddComponent<DisabledLook>();
    disabled.button = &button;
    disabled.face = &face;
    disabled.caption = &text;
    disabled.enabledLook = look;
    disabled.enabledLook.radius = face.cornerRadius();
    disabled.enabledCaption = Theme::CaptionText.color;
    return {button, face, text};
}

IconButton RoundButton(GameObject& parent, std::string name, const Place& place, const Bitmap* icon) {
    Place round = place;
    // Only the size changes; the offset was computed from the height passed in. Pass equal width
    // and height, or the distance from a top or bottom edge will not be the one asked for.
    round.size.y = round.size.x;
    Theme::PanelLook look = Theme::WoodLook;
    look.radius = round.size.x / 2;
    Image& face = Panel(parent, std::move(name), round, look);
    Button& button = face.gameObject().AddComponent<Button>();
    button.SetTargetGraphic(&face);
    // A square fits inside a circle up to about 0.707 of its diameter, so at 0.62 the picture's
    // corners stay within the round face: for a diameter of 100, a side of 62 reaches about 44
    // from the centre, under the radius of 50.
    const float side = round.size.x * 0.62f;
    Image& picture = Icon(face.gameObject(), "Icon", Place::Centre(side, side), icon);
    return {button, face, picture};
}

Slider& Bar(GameObject& parent, std::string name, const Place& place, const Theme::BarLook& look) {
    // A place stretched vertically has a size.y of zero or less, which is no real height, so the
    // radius then comes from the theme's bar height.
    const float radius = place.size.y > 0 ? place.size.y / 2 : Theme::BarHeight / 2;
    Image& track = Panel(parent, std::move(name), place, {look.trackTop, look.trackBottom, radius});
    track.SetRaycastTarget(false);
    Slider& slider = track.gameObject().AddComponent<Slider>();
    Image& fill = Panel(track.gameObject(), "Fill", Place::Fill(), {look.fillTop, look.fillBottom, radius});
    fill.SetRaycastTarget(false);
    slider.SetFillRect(&Rect(fill.gameObject()));
    return slider;
}

// Each call adds a component with its own subscription, so a second call adds an action and does
// not replace the first. Whatever the action captures by reference must live as long as the
// button.
void OnClick(Button& button, std::function<void()> action) {
    button.gameObject().AddComponent<ClickAction>().subscription =
        button.onClick.Subscribe(std::move(action));
}

Toggle& Switch(GameObject& parent, std::string name, const Place& place, std::string label) {
    GameObject& row = Box(parent, std::move(name), place);
    Image& hit = row.AddComponent<Image>();
    hit.SetColor(Theme::Clear);
    Toggle& toggle = row.AddComponent<Toggle>();
    // The knob is 12 less than the track's height, leaving 6 above and below, which matches the 6
    // given as its distance from the track's end.
    constexpr float w = Theme::SwitchWidth, h = Theme::SwitchHeight, knob = h - 12;
    Image& track = Panel(row, "Track", Place::Left(0, w, h), {Theme::Track, Theme::TrackDeep, h / 2});
    toggle.SetTargetGraphic(&track);
    // The "on" look covers the resting knob while it shows.
    Panel(track.gameObject(), "KnobOff", Place::Left(6, knob, knob),
          {Theme::White, Theme::Hex(0xEDEBE3), knob / 2, true});
    // Must come after KnobOff to be drawn over it. Its own knob is its child, so the green track
    // and the right-hand knob form one picture.
    Image& on = Panel(track.gameObject(), "On", Place::Fill(), {Theme::Leaf, Theme::LeafDeep, h / 2});
    Panel(on.gameObject(), "Knob", Place::Right(6, knob, knob),
          {Theme::White, Theme::Hex(0xEDEBE3), knob / 2, true});
    toggle.SetGraphic(&on);
    Label(row, "Label", Place::Fill(w + Theme::Gap * 2, 0, 0, 0), std::move(label), Theme::BodyText);
    return toggle;
}

ScrollIndicator& AddScrollIndicator(ScrollRect& scroll, Color color) {
    // A child of the view and not of its content, so it does not travel with the rows. The radius
    // of 4 is half the width of 8, which rounds the ends fully.
    Image& thumb = Panel(scroll.gameObject(), "ScrollIndicator", Place::TopRight(6, 6, 8, 60),
                         {color, color, 4});
    thumb.SetRaycastTarget(false);
    auto& indicator = thumb.gameObject().AddComponent<ScrollIndicator>();
    indicator.scroll = &scroll;
    indicator.thumb = &thumb;
    return indicator;
}

ScrollView Scroll(GameObject& parent, std::string name, const Place& place) {
    GameObject& view = Box(parent, std::move(name), place);
    // Clear, but it takes the drags that land between rows.
    Image& catcher = view.AddComponent<Image>();
    catcher.SetColor(Theme::Clear);
    view.AddComponent<RectMask2D>();
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    // Made without Box, which would centre the pivot. With pivot and anchors on the top edge, a
    // change of height moves only the bottom edge, so the first row stays where it is as the
    // content grows.
    GameObject& content = view.scene().CreateObject<RectTransform>("Content", &view);
    RectTransform& crt = Rect(content);
    crt.SetAnchors({0, 1}, {1, 1});
    crt.SetPivot({0.5f, 1});
    crt.SetSizeDelta({0, 0});
    crt.SetAnchoredPosition({0, 0});
    scroll.SetContent(&crt);
    // Added after the content so that the thumb is drawn over the rows.
    AddScrollIndicator(scroll);
    return {scroll, Rect(view), crt};
}

ScrollList List(GameObject& parent, std::string name, const Place& place, float spacing, Padding padding) {
    const ScrollView view = Scroll(parent, std::move(name), place);
    GameObject& content = view.content.gameObject();
    auto& layout = content.AddComponent<VerticalLayoutGroup>();
    layout.padding = padding;
    layout.spacing = spacing;
    layout.childAlignment = ChildAlignment::UpperCenter;
    // The layout sets the rows' widths but leaves their heights alone, so a row needs a height of
    // its own before it is put in the list.
    layout.childControlWidth = true;
    layout.childControlHeight = false;
    layout.childForceExpandWidth = true;
    layout.childForceExpandHeight = false;
    // Makes the content as tall as its rows, spacing and padding together, which gives the view
    // its scrolling range. Three rows of 100 with spacing 10 and 20 of padding above and below
    // come to 360.
    content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    return {view.scroll, view.viewport, view.content, layout};
}

// ---- pop-ups and hints ----

PopUpShell PopUp(GameObject& windowRoot, std::string title, Vector2 cardSize, const PopUpButtons& buttons) {
    Root(windowRoot, Place::Fill());
    PopUpShell shell;
    // The backdrop is created before the card so that it lies behind it.
    shell.backdrop = &Panel(windowRoot, "Backdrop", Place::Fill(), Theme::BackdropLook);
    shell.card = &Panel(windowRoot, "Card", Place::Centre(cardSize.x, cardSize.y), Theme::PopUpCardLook);
    GameObject& card = shell.card->gameObject();
    card.AddComponent<PopIn>();

    constexpr float pad = Theme::Padding;
    // The title row grows with the player's text size, 80 at 1 and 120 at 1.5, and the content
    // below starts lower by the same amount.
    const float titleHeight = 80 * TextScale(windowRoot);
    // The title is inset equally on both sides although the close button is only on the right, so
    // it stays centred on the card while keeping clear of the button.
    const float side = buttons.close ? Theme::CloseButtonSize + pad : pad;
    shell.title =
        &Label(card, "Title", Place::Row(pad, titleHeight, side, side), std::move(title), Theme::TitleText);
    // The height kept free under the content: just the padding, or the padding, button and gap
    // when there is a confirm button.
    float bottom = pad;
    // Without a caption no button is made, and confirmButton and confirmCaption stay null in the
    // shell; closeButton likewise when close is false.
    if (!buttons.confirmCaption.empty()) {
        LabeledButton confirm =
            LeafButton(card, buttons.confirmName,
                       Place::Bottom(pad, std::min(420.0f, cardSize.x - 2 * pad), Theme::ButtonHeight),
                       buttons.confirmCaption);
        // The local struct holds only references, so these addresses are those of the components
        // and remain usable after the block ends.
        shell.confirmButton = &confirm.button;
        shell.confirmCaption = &confirm.caption;
        bottom += Theme::ButtonHeight + Theme::Gap;
    }
    shell.content = &Box(card, "Content", Place::Fill(pad, pad + titleHeight + Theme::Gap, pad, bottom));
    if (buttons.close) {
        constexpr float size = Theme::CloseButtonSize;
        Theme::PanelLook look = Theme::WoodLook;
        look.radius = size / 2;
        // Set 8 nearer the corner than the padding, so its left edge ends 8 short of the title's
        // inset.
        Image& face = Panel(card, buttons.closeName, Place::TopRight(pad - 8, pad - 8, size, size), look);
        Button& close = face.gameObject().AddComponent<Button>();
        close.SetTargetGraphic(&face);
        // A multiplication sign: every font has it.
        Label(face.gameObject(), "Caption", Place::Fill(0, 0, 0, 6), "\xC3\x97",
              {56, Theme::White, true, Theme::TextAlign::Center})
            .SetFollowsTextScale(false); // a picture, as large as its button
        shell.closeButton = &close;
    }
    return shell;
}

HintBubble Bubble(GameObject& parent, std::string name, const Place& place, std::string textName) {
    GameObject& bubble = Box(parent, std::move(name), place);
    bubble.AddComponent<PopIn>();
    // The pointers sit behind the card, their bases hidden under its edge.
    constexpr float a = Theme::HintArrowSize, out = a * 0.72f;
    const auto arrow = [&](const char* arrowName, std::string_view sprite, const Place& where) -> Image& {
        return Icon(bubble, arrowName, where, Sprite(bubble, Art::ForestUiAtlas, sprite));
    };
    Image& up = arrow("upArrow", Art::HintArrowUp, Place::Top(-out, a, a));
    Image& left = arrow("leftArrow", Art::HintArrowLeft, Place::Left(-out, a, a));
    Image& right = arrow("rightArrow", Art::HintArrowRight, Place::Right(-out, a, a));
    // Pointing down: the up pointer's picture turned over.
    Image& down = arrow("downArrow", Art::HintArrowUp, Place::Bottom(-out, a, a));
    // Mirrors about the centred pivot, so the picture turns over without leaving its place.
    down.transform().SetLocalScale({1, -1});
    // Created after the four pointers so that it covers their bases; moving it up would expose
    // them.
    Image& card = Panel(bubble, "Card", Place::Fill(), Theme::BubbleLook);
    card.SetRaycastTarget(false);
    // The text starts empty and is filled through the returned reference.
    Text& text =
        Label(card.gameObject(), std::move(textName),
              Place::Fill(Theme::Padding, Theme::Gap, Theme::Padding, Theme::Gap), "", Theme::HintText);
    return {Rect(bubble), card, text, up, left, right, down};
}

// ---- sound ----

AudioSource& Sound(GameObject& parent, std::string name, std::string_view clip, float volume) {
    // A plain object without a rect, since a sound has nothing to place.
    GameObject& o = parent.scene().CreateObject(std::move(name), &parent);
    AudioSource& source = o.AddComponent<AudioSource>();
    // Without a store the source is still returned, but with no clip set. The callback copies the
    // name into a string, because the string_view may not outlive this call; it keeps the store as
    // a bare pointer, so the store must outlive any use of the callback.
    if (AssetStore* assets = parent.scene().services().assets)
        source.SetClip([assets, name = std::string(clip)] { return assets->GetClip(name); });
    source.SetVolume(volume);
    return source;
}

} // namespace Verdalune::Templates::Kit
