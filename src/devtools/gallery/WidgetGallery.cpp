/*
 * Builds a fixed 1080 by 1920 showcase screen in code and can draw it to a bitmap without a
 * window. The builder helpers each create one object under a given parent, dress it with
 * components and return a reference into the scene, which is what the returned handles point to.
 * Settling finds objects by path, so the names given while building and the paths looked up later
 * must change together. Rendering runs the whole sequence on a scene of its own: build, settle
 * with no renderer attached, then one last frame with the renderer that takes the screenshot.
 */
#include "devtools/gallery/WidgetGallery.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFrame.h"

#include <cmath>
#include <string>

namespace Verdalune::DevTools {

using namespace Engine;

namespace {

// Splits 0xRRGGBB into channels from 0 to 1, with alpha passed separately: 0x69B062 gives 105/255,
// 176/255 and 98/255, about 0.41, 0.69 and 0.38. Bits above the lowest 24 are masked away, so an
// alpha byte written into the number has no effect.
constexpr Color Hex(unsigned rgb, float a = 1) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, a};
}

// The forest palette.
constexpr Color kParchment = Hex(0xF4EFDD), kParchmentLow = Hex(0xE4DCC2);
constexpr Color kMoss = Hex(0x2E4A32), kMossSoft = Hex(0x5C7560);
constexpr Color kLeaf = Hex(0x69B062), kLeafDeep = Hex(0x3F7D44);
constexpr Color kTrack = Hex(0xD2CAB0), kShadow = Hex(0x0A1A10, 0.38f);
// List rows alternate between these two, even indices taking the first.
constexpr Color kRowA = Hex(0xFBF8EE), kRowB = Hex(0xF0EAD6);

// The cast is unchecked, so it holds just for objects created with CreateObject<RectTransform>; on
// any other object the behaviour is undefined.
RectTransform& Rt(GameObject& o) { return static_cast<RectTransform&>(o.transform()); }

// Keeps nothing but the scene reference, so it can be made on the spot. Positions passed to its
// methods are relative to the parent given, not to the screen.
struct Builder {
    Scene& scene;

    // Anchored at the parent's top-left; (left, top) from that corner, y downwards.
    // A centred pivot makes scale animations grow from the middle.
    GameObject& Box(const std::string& name, GameObject& parent, float left, float top, float w, float h,
                    bool centredPivot = false) {
        GameObject& o = scene.CreateObject<RectTransform>(name, &parent);
        RectTransform& rt = Rt(o);
        // Both anchors sit on one point, so the size delta below is the full width and height.
        rt.SetAnchors({0, 1}, {0, 1});
        rt.SetPivot(centredPivot ? Vector2{0.5f, 0.5f} : Vector2{0, 1});
        rt.SetSizeDelta({w, h});
        // The position is that of the pivot, and y is negated because it grows upwards here. A 280
        // by 110 box at left 40, top 90 gets (180, -145) with a centred pivot and (40, -90)
        // otherwise; both cover the same area.
        rt.SetAnchoredPosition(centredPivot ? Vector2{left + w / 2, -(top + h / 2)} : Vector2{left, -top});
        return o;
    }
    // The fill runs from top_ to bottom, so passing one colour twice gives a flat panel. A radius
    // of half the height makes a pill, or a circle when the box is square.
    Image& Panel(const std::string& name, GameObject& parent, float left, float top, float w, float h, Color top_,
                 Color bottom, float radius, bool shadow = false, bool centredPivot = false) {
        GameObject& o = Box(name, parent, left, top, w, h, centredPivot);
        Image& img = o.AddComponent<Image>();
        img.SetColor(top_);
        img.SetGradient(bottom);
        img.SetCornerRadius(radius);
        if (shadow) img.SetShadow(kShadow, 26, {0, -8});
        return img;
    }
    Text& Label(const std::string& name, GameObject& parent, float left, float top, float w, float h,
                const std::string& text, float size, Color color, TextAlign align = TextAlign::Left,
                bool bold = false) {
        GameObject& o = Box(name, parent, left, top, w, h);
        Text& t = o.AddComponent<Text>();
        t.SetText(text);
        t.SetFontSize(size);
        t.SetColor(color);
        t.SetAlignment(align);
        // Single lines sit centred in their box; a multi-line label has to change this afterwards,
        // as the rich text does.
        t.SetVerticalAlignment(TextVAlign::Middle);
        t.SetBold(bold);
        return t;
    }
    Button& MakeButton(const std::string& name, GameObject& parent, float left, float top, float w, float h,
                       const std::string& caption) {
        // The radius h / 2 rounds the ends fully, and the last argument centres the pivot so that
        // scaling the button keeps it in place.
        Image& img = Panel(name, parent, left, top, w, h, kLeaf, kLeafDeep, h / 2, true, true);
        Button& b = img.gameObject().AddComponent<Button>();
        b.SetTargetGraphic(&img);
        // The caption is a child filling the whole button, so it moves and scales with it.
        Label("Caption", img.gameObject(), 0, 0, w, h, caption, 44, Hex(0xFFFFFF), TextAlign::Center, true);
        return b;
    }
    Toggle& MakeToggle(const std::string& name, GameObject& parent, float left, float top, const std::string& text,
                       bool on) {
        GameObject& row = Box(name, parent, left, top, 440, 90);
        Image& hit = row.AddComponent<Image>();
        // Fully transparent, yet it spans the whole 440 by 90 row, so a press on the label or the
        // gaps can reach the toggle and not just one on the track.
        hit.SetColor({0, 0, 0, 0});
        Toggle& t = row.AddComponent<Toggle>();
        // Centred by hand: (90 - 70) / 2 leaves 10 above and below, and the knobs below use (70 -
        // 58) / 2 = 6 in the same way.
        Image& track = Panel("Track", row, 0, 10, 130, 70, kTrack, Hex(0xC3BB9F), 35);
        t.SetTargetGraphic(&track);
        // The "on" look covers the resting knob when shown.
        Panel("KnobOff", track.gameObject(), 6, 6, 58, 58, Hex(0xFFFFFF), Hex(0xEDEBE3), 29, true);
        // Same size as the track and added after KnobOff, so it hides that knob. Its own knob,
        // being a child, appears and disappears with it and rests at the right end: 130 - 58 - 6 =
        // 66.
        Image& onTrack = Panel("On", track.gameObject(), 0, 0, 130, 70, kLeaf, kLeafDeep, 35);
        Panel("Knob", onTrack.gameObject(), 66, 6, 58, 58, Hex(0xFFFFFF), Hex(0xEDEBE3), 29, true);
        t.SetGraphic(&onTrack);
        Label("Label", row, 160, 0, 280, 90, text, 40, kMoss);
        // Sets the starting state without announcing a change, after the graphic it governs has
        // been assigned.
        t.SetIsOnWithoutNotify(on);
        return t;
    }
    Slider& MakeBar(const std::string& name, GameObject& parent, float left, float top, float w, float value,
                    Color fillTop, Color fillBottom) {
        Image& track = Panel(name, parent, left, top, w, 34, kTrack, Hex(0xC7BFA4), 17);
        Slider& s = track.gameObject().AddComponent<Slider>();
        // The width of 10 is just a starting size; the slider is handed this rectangle and then
        // given the value it has to show, a fraction such as 0.25 for a quarter.
        Image& fill = Panel("Fill", track.gameObject(), 0, 0, 10, 34, fillTop, fillBottom, 17);
        s.SetFillRect(&Rt(fill.gameObject()));
        s.SetValue(value);
        return s;
    }
    // The fixed width of 900 is wider than some of the cards. The text is left-aligned, so a
    // heading must be short enough to end within its card.
    Text& Heading(GameObject& parent, float left, float top, const std::string& text) {
        return Label("Heading", parent, left, top, 900, 60, text, 38, kMossSoft, TextAlign::Left, true);
    }
};

// Draws a 64 by 64 icon from a distance formula. Each pixel gets a value d in units of the icon's
// width, negative inside the shape, which then decides both its coverage and whether it takes the
// rim or the fill colour. Any shape number other than 0 and 1 gives the seed.
Bitmap Icon(Rgba fill, Rgba rim, int shape) {
    constexpr int n = 64;
    Bitmap b(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Samples pixel centres, with the origin in the middle of the icon, so both
            // coordinates run from about -0.492 to 0.492.
            const float fx = (static_cast<float>(x) + 0.5f) / n - 0.5f, fy = (static_cast<float>(y) + 0.5f) / n - 0.5f;
            float d = 0; // signed distance-ish, inside < 0
            if (shape == 0) { // drop: circle with a point on top
                const float r = std::sqrt(fx * fx + (fy - 0.1f) * (fy - 0.1f));
                // Zero along the two slanted sides that meet at (0, -0.45). At fy = 0.1, the
                // circle's centre height, the half-width has grown to 0.55 * 0.7 / 1.6, about
                // 0.24, which lies inside the circle's 0.33, so the two parts join.
                const float cone = std::abs(fx) * 1.6f - (fy + 0.45f) * 0.7f;
                // The smaller distance unites circle and point. Below the circle's centre the
                // point is switched off with 1.0, a value well outside, or its sides would go on
                // widening.
                d = std::min(r - 0.33f, fy < 0.1f ? std::max(cone, -fy - 0.45f) : 1.0f);
            } else if (shape == 1) { // leaf: two arcs
                const float a = std::sqrt((fx - 0.16f) * (fx - 0.16f) + fy * fy) - 0.42f;
                const float c = std::sqrt((fx + 0.16f) * (fx + 0.16f) + fy * fy) - 0.42f;
                // The larger distance keeps just the overlap of the two circles: 0.42 - 0.16 =
                // 0.26 to each side and about 0.39 up and down.
                d = std::max(a, c);
            } else { // seed: rounded square
                // Half a side is 0.26 plus the corner radius 0.14, so 0.40. The last term of d
                // makes the inside negative: at the centre it is 0 - 0.14 - 0.26 = -0.40, which
                // the rim test needs.
                const float qx = std::abs(fx) - 0.26f, qy = std::abs(fy) - 0.26f;
                d = std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f)) -
                    0.14f + std::min(std::max(qx, qy), 0.0f);
            }
            // d * n turns the distance into pixels, giving a soft edge one pixel wide: coverage is
            // a half on the outline, full half a pixel inside and zero half a pixel outside.
            const float edge = std::clamp(0.5f - d * n, 0.0f, 1.0f);
            if (edge <= 0) continue;
            // The rim is 0.07 * 64, about 4.5 pixels wide, and takes in the soft edge too, so the
            // outline fades in the rim colour.
            const bool rimZone = d > -0.07f;
            Rgba c = rimZone ? rim : fill;
            // Coverage replaces the alpha of the colour passed in rather than scaling it.
            c.a = static_cast<std::uint8_t>(255 * edge);
            b.At(x, y) = c;
        }
    return b;
}

} // namespace

// The last argument of Icon picks the shape. These names are repeated in the list rows and the
// sprite tags of Build, so a rename has to reach those as well.
void WidgetGallery::RegisterIcons(AssetStore& assets) {
    assets.RegisterSprite("resources_icons", "Water_sicon", [] { return Icon({92, 170, 235, 255}, {40, 100, 180, 255}, 0); });
    assets.RegisterSprite("resources_icons", "Leaf_sicon", [] { return Icon({120, 196, 96, 255}, {60, 130, 60, 255}, 1); });
    assets.RegisterSprite("resources_icons", "Seed_sicon", [] { return Icon({214, 168, 92, 255}, {150, 105, 50, 255}, 2); });
}

// Without an asset store the icons are skipped and the screen is still built. A row count of zero
// or less leaves the list empty. The returned pointers refer to objects in the scene and must not
// be used after it is gone.
GalleryHandles WidgetGallery::Build(Scene& scene, int rows) {
    if (AssetStore* assets = scene.services().assets) RegisterIcons(*assets);
    Builder b{scene};
    GalleryHandles handles;

    GameObject& root = scene.CreateObject<RectTransform>("Gallery");
    root.AddComponent<Canvas>();
    Image& sky = b.Panel("Background", root, 0, 0, 1080, 1920, Hex(0x24493A), Hex(0x0E2118), 0);
    sky.SetRaycastTarget(false);
    // Soft light through the canopy.
    const float glows[][3] = {{160, 240, 180}, {900, 420, 240}, {640, 1500, 300}, {80, 1720, 160}};
    for (const auto& g : glows) {
        // Each entry holds a centre and a diameter, turned here into a top-left corner: the first,
        // (160, 240) and 180 wide, starts at (70, 150). Half the diameter as radius makes it a
        // circle.
        Image& glow = b.Panel("Glow", root, g[0] - g[2] / 2, g[1] - g[2] / 2, g[2], g[2], Hex(0x9FD08A, 0.10f),
                              Hex(0x9FD08A, 0.04f), g[2] / 2);
        glow.SetRaycastTarget(false);
    }

    b.Label("Title", root, 60, 40, 960, 90, "<b>Forest widgets</b>", 64, Hex(0xF4EFDD));
    handles.timer = &b.Label("Timer", root, 60, 120, 960, 50, "<color=#A9CFA0>00:00:12.5</color>  next bloom", 36,
                             Hex(0xCFE3C8));

    // Buttons, toggles and bars on one parchment card.
    Image& card = b.Panel("Controls", root, 40, 190, 1000, 600, kParchment, kParchmentLow, 40, true);
    // Positions from here on are relative to the card at (40, 190), so the Grow button at (40, 90)
    // lies at (80, 280) on the canvas.
    GameObject& c = card.gameObject();
    b.Heading(c, 40, 24, "Buttons");
    b.MakeButton("Grow", c, 40, 90, 280, 110, "Grow");
    Button& locked = b.MakeButton("Locked", c, 360, 90, 280, 110, "Locked");
    locked.SetInteractable(false);
    b.MakeButton("Held", c, 680, 90, 280, 110, "Held");
    b.Heading(c, 40, 230, "Toggles");
    b.MakeToggle("SoundOn", c, 40, 290, "Sound", true);
    b.MakeToggle("MusicOff", c, 520, 290, "Music", false);
    b.Heading(c, 40, 400, "Bars");
    b.MakeBar("Quarter", c, 40, 470, 440, 0.25f, kLeaf, kLeafDeep);
    handles.bar = &b.MakeBar("Growing", c, 520, 470, 440, 0.6f, Hex(0x8FD3E8), Hex(0x4E9FC0));
    b.MakeBar("Full", c, 40, 530, 920, 1.0f, Hex(0xE8C458), Hex(0xC89B22));

    // A scrolled, clipped list.
    Image& listCard = b.Panel("ListCard", root, 40, 820, 500, 640, kParchment, kParchmentLow, 40, true);
    b.Heading(listCard.gameObject(), 30, 16, "Scroll view");
    GameObject& view = b.Box("Viewport", listCard.gameObject(), 20, 80, 460, 540);
    Image& viewBg = view.AddComponent<Image>();
    viewBg.SetColor(Hex(0xE9E2CB));
    viewBg.SetCornerRadius(24);
    view.AddComponent<RectMask2D>();
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    GameObject& content = scene.CreateObject<RectTransform>("Content", &view);
    RectTransform& crt = Rt(content);
    // Stretched across the viewport's width, with no extra width added below. The pivot at the top
    // edge makes the content grow downwards as rows are added.
    crt.SetAnchors({0, 1}, {1, 1});
    crt.SetPivot({0.5f, 1});
    crt.SetSizeDelta({0, 0});
    auto& vlg = content.AddComponent<VerticalLayoutGroup>();
    vlg.padding = Padding{10, 10, 10, 10};
    vlg.spacing = 8;
    // Rows keep the height of 96 they are created with. The fitter then sizes the content around
    // them: 20 rows take 20 * 96 + 19 * 8 + 20 = 2092, far more than the viewport's 540, so there
    // is something to scroll.
    vlg.childControlHeight = false;
    content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    const char* icons[] = {"Water_sicon", "Leaf_sicon", "Seed_sicon"};
    for (int i = 0; i < rows; ++i) {
        // The position is left at 0, 0 because the layout group places the rows.
        Image& row = b.Panel("Row" + std::to_string(i), content, 0, 0, 440, 96, i % 2 ? kRowB : kRowA,
                             i % 2 ? kRowB : kRowA, 20);
        Button& rb = row.gameObject().AddComponent<Button>();
        rb.SetTargetGraphic(&row);
        b.Label("Name", row.gameObject(), 24, 0, 250, 96, "Grove " + std::to_string(i + 1), 38, kMoss);
        // The amounts are made up but the same on every run: row 0 shows 37k, and row 10 wraps
        // round, 407 % 400, to 7k.
        b.Label("Amount", row.gameObject(), 220, 0, 200, 96,
                std::string("<size=120%><sprite=\"resources_icons\" name=\"") + icons[i % 3] +
                    "\" color=#FFFFFF><size=100%> " + std::to_string((i + 1) * 37 % 400) + "k",
                36, kLeafDeep, TextAlign::Right, true);
    }
    scroll.SetContent(&crt);
    scene.CreateObject<RectTransform>("Spacer", &root); // keeps sibling order honest in the tests

    // Rich text with every tag.
    Image& textCard = b.Panel("RichCard", root, 560, 820, 480, 640, kParchment, kParchmentLow, 40, true);
    b.Heading(textCard.gameObject(), 30, 16, "Rich text");
    // Missing_sicon is a name RegisterIcons does not register and <oops> is no real tag; both are
    // there to show how the text copes, so they should stay as they are.
    handles.richText = &b.Label(
        "Rich", textCard.gameObject(), 30, 80, 420, 540,
        "Plain, <b>bold</b>, <color=#DBA901>gold</color> and <color=\"green\">green</color>.\n"
        "<size=130%>Big</size> and <size=70%>small</size> words.\n"
        "<size=130%><sprite=\"resources_icons\" name=\"Water_sicon\" color=#FFFFFF><size=110%> 1.23million\n"
        "<sprite=\"resources_icons\" name=\"Leaf_sicon\" color=#4C4C4C> greyed, gap:"
        "<sprite=\"resources_icons\" name=\"Missing_sicon\">| and <oops> kept.\n"
        "A long sentence wraps inside its card without spilling over the edge.",
        34, kMoss);
    // Replaces the middle alignment set by Label, so the lines start at the top of the tall box.
    // They have 480 units before they reach the centred line below.
    handles.richText->SetVerticalAlignment(TextVAlign::Top);
    b.Label("Centred", textCard.gameObject(), 30, 560, 420, 60, "<b>centred</b> line", 34, kMossSoft,
            TextAlign::Center);

    // A faded group, and particles bursting over it.
    GameObject& faded = b.Box("Faded", root, 40, 1490, 1000, 260);
    // Set once on the parent for the card, text and button under it. The caption below states the
    // same 45%, so the two change together.
    faded.AddComponent<CanvasGroup>().SetAlpha(0.45f);
    b.Panel("FadedCard", faded, 0, 0, 1000, 260, kParchment, kParchmentLow, 40, true);
    b.Label("FadedText", faded, 40, 20, 600, 90, "A canvas group at 45%", 40, kMoss, TextAlign::Left, true);
    b.MakeButton("FadedButton", faded, 40, 120, 300, 110, "Faded");

    // Created after the faded group and placed within its area, so the particles appear over it.
    // Nothing is emitted here; Settle starts the burst.
    GameObject& burst = b.Box("Burst", root, 760, 1560, 10, 10);
    ParticleSystem& ps = burst.AddComponent<ParticleSystem>();
    ps.settings().burstCount = 40;

    // The three escapes are the UTF-8 bytes of a dash. A hex digit typed directly after them would
    // be read as part of the last escape.
    b.Label("Footer", root, 40, 1800, 1000, 80,
            "<size=80%>Verdalune interface toolkit \xE2\x80\x94 every widget, every state</size>", 34,
            Hex(0xA9C7A0), TextAlign::Center);
    return handles;
}

// Needs a gallery made by Build and does nothing without one. The mouse press comes before the
// particle frames, so the button stays held through all of them.
void WidgetGallery::Settle(Scene& scene) {
    GameObject* root = scene.Find("Gallery");
    if (!root) return;
    auto* canvas = root->GetComponent<Canvas>();
    // Layout comes first because the scroll offset and the button's world rectangle below depend
    // on finished positions.
    canvas->UpdateLayout();
    // The list scrolled so that rows are cut at both edges.
    if (GameObject* view = scene.Find("Gallery/ListCard/Viewport"))
        if (auto* scroll = view->GetComponent<ScrollRect>()) {
            auto* content = scroll->content();
            // Rows repeat every 104 units after a padding of 10. The view then covers 160 to 700
            // of the content, cutting row 1 (114 to 210) at the top and row 6 (634 to 730) at the
            // bottom.
            content->SetAnchoredPosition({0, 160});
            // Clears any leftover scroll speed so the frames that follow do not carry the list
            // away from this offset.
            scroll->StopMovement();
        }
    // Hold the third button down (a real press through the pointer).
    if (GameObject* held = scene.Find("Gallery/Controls/Held")) {
        const Rect r = Rt(*held).WorldRect();
        Pointer::Of(scene).BeginFrame();
        // No release follows, so the button is still down when the picture is taken.
        Pointer::Of(scene).Press(r.center());
        scene.RunFrame(1.0f / 60);
    }
    if (GameObject* burst = scene.Find("Gallery/Burst")) {
        auto* ps = burst->GetComponent<ParticleSystem>();
        // A fixed seed, set before playing, makes the burst repeat from run to run, so pictures
        // can be compared.
        ps->Seed(7);
        ps->Play();
        // Fifteen steps of 1/60 s bring the burst to 0.25 s.
        for (int i = 0; i < 15; ++i) {
            Pointer::Of(scene).BeginFrame();
            scene.RunFrame(1.0f / 60);
        }
    }
}

// The store and the renderer are declared before the scene's block, so both outlive the scene that
// uses them. The bitmap sits outside it too, because the callback writes to it by reference and it
// is returned after the scene is destroyed.
Bitmap WidgetGallery::Render(FontLibrary& fonts, int width, int height) {
    AssetStore assets;
    auto renderer = SdlRenderer::CreateHeadless(width, height, fonts);
    if (!renderer) return {};
    Bitmap shot;
    {
        Scene scene("Gallery", SceneServices{&fonts, &assets, nullptr, {}});
        // No renderer yet: the frames run by Settle advance the state without drawing.
        AttachUi(scene, nullptr);
        Build(scene);
        Settle(scene);
        // Attaching again, now with the renderer, supplies the background colour and the callback
        // that copies the picture out during the frame.
        AttachUi(scene, renderer.get(), UiFrameOptions{Color{0.06f, 0.12f, 0.09f, 1}, [&shot](Renderer& r) {
                                                             shot = r.Screenshot();
                                                         }, {}});
        Pointer::Of(scene).BeginFrame();
        // A step of zero draws the settled state without moving the particles any further.
        scene.RunFrame(0);
    }
    return shot;
}

} // namespace Verdalune::DevTools
