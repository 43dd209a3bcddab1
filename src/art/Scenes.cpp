/*
 * Paints forest scenes in code for story pages, resets, the album and its locked items. A scene's
 * name is hashed once, and that hash starts both the shared random stream and the seed of the
 * noise fields, so a name settles its own layout. The layers then go onto one surface from back to
 * front: sky, ridges, trees, water, ground, framing trees, subject, weather. Their order matters
 * twice, because later layers cover earlier ones and because most of them draw from the same
 * stream. The vignette, frame and rounded corners come last, since they work on finished pixels.
 */
#include "art/Scenes.h"

#include "art/ArtNames.h"
#include "art/ResourceIcons.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace Verdalune::Art {

namespace {

using Model::ForestType;

// Selects the shapes AddTree builds. Two styles are mixtures: Lake tosses a coin between a conifer
// and a round crown, and Mixed gives a conifer four times in ten.
enum class TreeStyle { Mixed, Charred, Bent, Mangrove, Pale, Fairy, Lake, Pine };

// The colours of one forest as 0xRRGGBB numbers, turned into Color by Hex where they are used. The
// table in PaletteOf fills the fields by position, so a reordered or inserted field silently
// shifts the colours of each row.
struct Palette {
    std::uint32_t skyTop, skyBottom, sun, far, mid, near, ground, water;
    TreeStyle trees;
    // The flag, as opposed to the colour named water above. It makes PaintLandscape lay water
    // between the two tree lines and makes PaintForeground shrink the ground to a low bank.
    bool water_;
    // Switches the far ridge to jagged summits with snow and raises it from 0.16 to 0.42 of the
    // picture's height.
    bool peaks;
};

// Returns a reference into a static table, which is what lets Scene keep a reference to its
// palette.
const Palette& PaletteOf(ForestType f) {
    static const Palette palettes[] = {
        // Regular: a fresh morning wood.
        {0x8ecae6, 0xeef6d8, 0xfff3c0, 0x8fb8a0, 0x4f8a4a, 0x2c5a2c, 0x5f9a3c, 0x3a7ab0, TreeStyle::Mixed, false, false},
        // Burning: an ember sky over charred trunks.
        {0x2a0f1e, 0xff8a3a, 0xffd27a, 0x6a2a2a, 0x3a1a16, 0x1e0e0c, 0x4a2418, 0x3a2a2a, TreeStyle::Charred, false, false},
        // Storm: slate clouds, bent trees.
        {0x1f2836, 0x66768c, 0xc8d8ff, 0x4a5a6a, 0x2f4a3e, 0x1c2e26, 0x3f5a3a, 0x3a4a5a, TreeStyle::Bent, false, false},
        // Mangroves: a humid green haze over still water.
        {0xa8dcc8, 0xf2f0c8, 0xffffd8, 0x7fae98, 0x3f7a5a, 0x234a38, 0x5a7a3a, 0x2f7f78, TreeStyle::Mangrove, true, false},
        // Silent: pale trunks in grey fog.
        {0xb8bec4, 0xe6e8ea, 0xffffff, 0xa6b0b2, 0x78888a, 0x4c5a5c, 0x7a8a78, 0x8a9aa0, TreeStyle::Pale, false, false},
        // Fairy: a violet night full of glow.
        {0x1e1040, 0x7a4aa8, 0xffd0ff, 0x4a3a7a, 0x35286a, 0x1e1640, 0x3a3a6a, 0x4a3a8a, TreeStyle::Fairy, false, false},
        // Lakes: bright sky over wide water.
        {0x78bff0, 0xe4f4ff, 0xfff8d8, 0x7aa8b8, 0x3a7a4a, 0x24502e, 0x5a9a4a, 0x3a7ac8, TreeStyle::Lake, true, false},
        // Mountain: cold peaks and rock.
        {0x7a9cc8, 0xe4ecf4, 0xfffbe8, 0x5a6a84, 0x3a5a4a, 0x24382e, 0x7a7a68, 0x5a7a9a, TreeStyle::Pine, false, true},
    };
    // The enum's number is the row index, so the rows must stay in the order of ForestType. A
    // value outside 0 to 7 gets the first row; a ninth row would need the bound raised as well.
    const int i = static_cast<int>(f);
    return palettes[(i >= 0 && i < 8) ? i : 0];
}

// Extras a page can ask for beyond its subject. Crater and StoneHeart both open the pit, but
// StoneHeart also replaces the subject; Buried takes a branch of its own; Curse and Migration are
// laid over an otherwise normal page.
enum class Special { None, Crater, StoneHeart, Curse, Royals, Buried, BrokenPillar, Migration };

// The views point at string literals in the table. The fallback page in MakeStoryPicture points at
// the caller's name instead, so it must not outlive that call.
struct Page {
    std::string_view image;
    ForestType forest;
    std::string_view subject; // resource name whose picture tells the page
    int count;                // how many of it
    Special special;
};

// What each picture shows: the resource its page's trigger or award is about.
const std::vector<Page>& Pages() {
    // The first column is a key compared exactly, including case. The lookup does not stop at the
    // first hit, so of two rows with the same name the later one would win.
    static const std::vector<Page> pages = {
        {"regular_story1", ForestType::Regular, "Water", 3, Special::None},
        {"regular_story2", ForestType::Regular, "Root", 1, Special::None},
        {"regular_story3", ForestType::Regular, "Leaf", 2, Special::None},
        {"regular_story4", ForestType::Regular, "Wisps", 1, Special::None},
        {"regular_story5", ForestType::Regular, "Wisps", 3, Special::None},
        {"regular_story6", ForestType::Regular, "Wisps", 5, Special::None},
        {"regular_story7", ForestType::Regular, "Ants", 3, Special::None},
        {"regular_story8", ForestType::Regular, "Ants", 5, Special::None},
        {"regular_story9", ForestType::Regular, "Fruit", 2, Special::None},
        {"regular_story10", ForestType::Regular, "MovingRoots", 1, Special::None},
        {"regular_story11", ForestType::Regular, "MovingRoots", 3, Special::None},
        {"regular_story12", ForestType::Regular, "Sapling", 3, Special::None},
        {"regular_story13", ForestType::Regular, "PlanterAnt", 2, Special::None},
        {"regular_story14", ForestType::Regular, "Movement", 1, Special::Crater},
        {"regular_story15", ForestType::Regular, "StoneHeart", 1, Special::StoneHeart},
        {"regular_story16", ForestType::Regular, "ForestCurse", 1, Special::Curse},
        {"regular_story17", ForestType::Regular, "ForestCurse", 2, Special::Curse},
        {"regular_story18", ForestType::Regular, "ResetKnowledge", 1, Special::Migration},
        {"burning_story1", ForestType::Burning, "Fire", 2, Special::None},
        {"burning_story2", ForestType::Burning, "FireproofBark", 1, Special::None},
        {"burning_story3", ForestType::Burning, "EternalFlameBranch", 1, Special::None},
        {"burning_story4", ForestType::Burning, "FireGoddess", 1, Special::None},
        {"silent_story1", ForestType::Silent, "Water", 2, Special::None},
        {"silent_story2", ForestType::Silent, "Fox", 1, Special::None},
        {"silent_story3", ForestType::Silent, "Deer", 1, Special::None},
        {"silent_story4", ForestType::Silent, "DarkStone", 1, Special::None},
        {"silent_story5", ForestType::Silent, "SilentFog", 1, Special::None},
        {"fairy_story1", ForestType::Fairy, "Water", 2, Special::None},
        {"fairy_story2", ForestType::Fairy, "Wisps", 3, Special::None},
        {"fairy_story3", ForestType::Fairy, "FairyDeer", 1, Special::None},
        {"fairy_story4", ForestType::Fairy, "Portals", 1, Special::None},
        {"fairy_story5", ForestType::Fairy, "Portals", 1, Special::Royals},
        {"mangroves_story1", ForestType::Mangroves, "Water", 2, Special::None},
        {"mangroves_story2", ForestType::Mangroves, "Bark", 1, Special::None},
        {"mangroves_story3", ForestType::Mangroves, "PurifyingRoots", 1, Special::None},
        {"mangroves_story4", ForestType::Mangroves, "ClearWater", 2, Special::Migration},
        {"mountain_story1", ForestType::Mountain, "Water", 2, Special::None},
        {"mountain_story2", ForestType::Mountain, "Wisps", 2, Special::None},
        {"mountain_story3", ForestType::Mountain, "Mole", 1, Special::None},
        {"mountain_story4", ForestType::Mountain, "Giant", 1, Special::Buried},
        {"mountain_story5", ForestType::Mountain, "GiantsBlood", 2, Special::Buried},
        {"lakes_story1", ForestType::Lakes, "Water", 2, Special::None},
        {"lakes_story2", ForestType::Lakes, "WoodenPipes", 1, Special::None},
        {"lakes_story3", ForestType::Lakes, "Dam", 1, Special::None},
        {"lakes_story4", ForestType::Lakes, "Tritons", 1, Special::None},
        {"lakes_story5", ForestType::Lakes, "Tritons", 2, Special::None},
        {"lakes_story6", ForestType::Lakes, "FloodWater", 1, Special::Migration},
        {"storm_story1", ForestType::Storm, "Water", 2, Special::None},
        {"storm_story2", ForestType::Storm, "Storm", 1, Special::None},
        {"storm_story3", ForestType::Storm, "StormAbsorber", 1, Special::None},
        {"storm_story4", ForestType::Storm, "MovingRoots", 1, Special::None},
        {"storm_story5", ForestType::Storm, "StormAbsorber", 1, Special::BrokenPillar},
        {"storm_story6", ForestType::Storm, "ResetKnowledge", 1, Special::Migration},
    };
    return pages;
}

// Each forest's own landmark, shown on its migration and album pictures.
std::string_view Landmark(ForestType f) {
    // The names returned are resource names handed to PaintResourceSubject. MakeResetPicture draws
    // Fairy and Mountain with its own shapes instead, while the album uses the names given here
    // for all forests.
    switch (f) {
    case ForestType::Regular: return "Oak";
    case ForestType::Burning: return "Fire";
    case ForestType::Storm: return "Storm";
    case ForestType::Mangroves: return "PurifyingRoots";
    case ForestType::Silent: return "Deer";
    case ForestType::Fairy: return "Portals";
    case ForestType::Lakes: return "Tritons";
    case ForestType::Mountain: return "Giant";
    }
    // Reached for a number that matches no enumerator, in line with PaletteOf falling back to the
    // Regular colours.
    return "Oak";
}

// ---- layers ----

struct Scene {
    // The surface, kit and palette are references, so they must live as long as the scene does.
    PaintSurface& c;
    ArtKit& kit;
    const Palette& p;
    ForestType forest;
    // One stream shared by the layers. Each draw moves it on, so adding, removing or reordering a
    // draw in one layer shifts whatever later layers place at random.
    Rng rng;
    // Unlike rng, this is not used up. Layers add their own offset, such as 5 for ripples or 9 for
    // the ground edge, so their noise patterns differ and do not depend on the painting order.
    std::uint32_t seed;
    float w, h;
    // Both lines are y values in pixels, growing downwards. NewScene sets them from the height,
    // and the album moves them before anything is painted.
    float horizon;    // far ridge base
    float groundLine; // where the foreground ground starts
};

// Covers the whole canvas with opaque colour, so it has to be the first layer.
void PaintSky(Scene& s) {
    const Color top = Hex(s.p.skyTop), bottom = Hex(s.p.skyBottom);
    // Burning counts as stormy here: its clouds are a darkened sky top rather than a lightened
    // horizon, and its sun is a faint glow without a disc.
    const bool stormy = s.forest == ForestType::Storm || s.forest == ForestType::Burning;
    const Color cloud = stormy ? Darker(top, 0.3f) : Lighter(bottom, 0.5f);
    const std::uint32_t seed = s.seed;
    const float w = s.w, h = s.h, horizon = s.horizon;
    // Dividing by the canvas size keeps the clouds in proportion to the picture, whatever its
    // dimensions.
    const NoiseField clouds(seed, s.c.Width(), s.c.Height(), 4.0f / w, 7.0f / h, 4);
    s.c.FillAll([&](int x, int y) {
        // Runs from 0 at the top to 1 at the horizon and stays 1 below it. Halfway down, the mix
        // weight is 0.25 * 0.4 + 0.5 * 0.6 = 0.4, so the upper colour holds on a little longer
        // than in an even blend.
        const float t = std::clamp(y / horizon, 0.0f, 1.0f);
        Color col = Mix(top, bottom, t * t * 0.4f + t * 0.6f);
        const float n = clouds.At(x, y);
        // Noise up to 0.52 leaves open sky and 0.77 or more is full cloud. Clouds thin out to 40
        // percent of their strength at the horizon: noise of 0.64 gives 0.48, which in fair
        // weather becomes 0.29 at the top and 0.12 at the horizon.
        const float cl = std::clamp((n - 0.52f) * 4.0f, 0.0f, 1.0f) * (stormy ? 0.85f : 0.6f) * (1 - t * 0.6f);
        col = Mix(col, cloud, cl);
        return col;
    });
    if (s.forest == ForestType::Fairy || s.forest == ForestType::Burning) {
        // Stars or sparks in the upper sky.
        for (int i = 0; i < 70; ++i) {
            const float x = s.rng.Range(0, w), y = s.rng.Range(0, horizon * 0.7f);
            s.c.Circle(x, y, s.rng.Range(0.5f, 1.4f), Hex(s.forest == ForestType::Fairy ? 0xfff0ff : 0xffc070, s.rng.Range(0.4f, 0.9f)));
        }
    }
    const float sunX = s.rng.Range(w * 0.2f, w * 0.8f), sunY = horizon * s.rng.Range(0.3f, 0.55f);
    s.c.Glow(sunX, sunY, h * 0.55f, WithAlpha(Hex(s.p.sun), stormy ? 0.25f : 0.55f));
    if (s.forest == ForestType::Fairy) {
        s.c.Circle(sunX, sunY, h * 0.07f, Hex(0xfff6ff));
        // A slightly smaller disc in sky colour, shifted right and up, bites into the pale one and
        // leaves a crescent. At 0.9 opacity the dark side stays faintly visible.
        s.c.Circle(sunX + h * 0.025f, sunY - h * 0.01f, h * 0.06f, WithAlpha(Hex(s.p.skyTop), 0.9f));
    } else if (!stormy) {
        s.c.Circle(sunX, sunY, h * 0.05f, WithAlpha(Hex(0xfffff0), 0.9f));
    }
}

// Fills a silhouette from its skyline to below the bottom edge, so ridges must be painted from far
// to near. Base is the y of zero height and amp the scale upwards. The seed is passed in and
// starts a private Rng, so the summits take nothing from the scene's stream.
void PaintRidge(Scene& s, float base, float amp, float freq, Color color, std::uint32_t seed, bool peaks) {
    // Heights every 4 pixels: rolling hills from noise, or jagged peaks.
    std::vector<float> heights;
    Rng rng(seed);
    std::vector<Pt> summits;
    if (peaks) {
        // Summits start left of the canvas and go on past its right side, so the slopes at the
        // picture's edges belong to peaks that stand outside it.
        for (float x = -s.w * 0.1f; x < s.w * 1.2f; x += s.w * rng.Range(0.12f, 0.22f))
            summits.push_back({x, rng.Range(0.45f, 1.0f)});
    }
    for (float x = -2; x <= s.w + 4; x += 4) {
        float n = Fbm(seed, x / s.w * freq, 0.5f, 4);
        if (peaks) {
            float best = 0;
            // Each summit is a tent that falls in a straight line to nothing at 0.16 of the width,
            // and the highest tent wins. A summit of 0.8 seen from 0.08 of the width away gives
            // 0.8 - 0.5 * 0.8 = 0.4.
            for (const Pt& p : summits) best = std::max(best, p.y - std::fabs(x - p.x) / (s.w * 0.16f) * p.y);
            // The noise, centred on zero, roughens the straight flanks without moving the summits
            // much.
            n = best * 0.85f + (n - 0.5f) * 0.25f;
        }
        // Subtracted because y grows downwards. The floor of zero keeps the skyline from sinking
        // under base.
        heights.push_back(base - std::max(0.0f, n) * amp);
    }
    // The outline starts and ends two pixels below the canvas, and its sides run outside it, so no
    // soft polygon edge shows along the border.
    std::vector<Pt> pts{{-2, s.h + 2}};
    // Sample i lies at x = -2 + 4i, which must match the loop that collected the heights and the
    // index worked out in the fill below.
    for (std::size_t i = 0; i < heights.size(); ++i) pts.push_back({-2 + 4.0f * i, heights[i]});
    pts.push_back({s.w + 4, s.h + 2});
    Mask m = s.c.NewMask();
    m.Polygon(pts);
    const float top = base - amp;
    const float snowLine = base - amp * 0.6f;
    s.c.Fill(m, [&](int x, int y) {
        Color c = Mix(Lighter(color, 0.12f), Darker(color, 0.12f), std::clamp((y - top) / (amp * 1.6f), 0.0f, 1.0f));
        if (peaks) {
            // Finds the skyline segment above this pixel: x = 9 gives 11 / 4 = 2, the segment from
            // x = 6 to x = 10. The cap at size - 2 keeps i + 1 inside the vector at the right
            // edge.
            const std::size_t i = std::min(heights.size() - 2, static_cast<std::size_t>(std::max(0, x + 2) / 4));
            const bool lit = heights[i + 1] < heights[i]; // rising to the right: facing the light
            c = lit ? Lighter(c, 0.12f) : Darker(c, 0.1f);
            // Two sine waves of different length move the snow's edge by up to 7 pixels either
            // way, so it does not run as a straight line across the mountains.
            const float wobble = std::sin(x * 0.21f) * 3.0f + std::sin(x * 0.07f) * 4.0f;
            // Snow keeps the light and shade of its slope, so the facets of the peak stay
            // readable.
            if (y < snowLine + wobble) c = lit ? Hex(0xf6f9ff) : Hex(0xc8d4e4);
        }
        return c;
    });
}

// Adds one tree's shapes to the two masks and paints nothing. The caller collects as many trees as
// it wants, then colours trunks and crowns in one go each. Ground is the y of the foot and size
// roughly the height; how many random numbers are used depends on the style.
void AddTree(Mask& canopy, Mask& trunk, TreeStyle style, float x, float ground, float size, Rng& rng) {
    const float tw = size * 0.09f;
    switch (style) {
    case TreeStyle::Pine:
    case TreeStyle::Lake:
        // Pine passes without drawing a random number. A Lake tree that loses the toss falls
        // through to the round-crowned tree below.
        if (style == TreeStyle::Pine || rng.Unit() < 0.5f) {
            trunk.RoundRect(x - tw / 2, ground - size * 0.25f, tw, size * 0.25f, tw / 3);
            for (int k = 0; k < 3; ++k) {
                // Three overlapping tiers that narrow upwards. For a size of 100 their lower edges
                // lie 18, 44 and 70 pixels above the ground with half widths of 34, 26 and 18, and
                // the tip reaches 108.
                const float ty = ground - size * (0.18f + k * 0.26f), half = size * (0.34f - k * 0.08f);
                canopy.Polygon({{x, ty - size * 0.38f}, {x + half, ty}, {x - half, ty}});
            }
            break;
        }
        [[fallthrough]];
    case TreeStyle::Mixed:
    case TreeStyle::Fairy:
    case TreeStyle::Mangrove:
        // Checks the style first, so a Lake tree that fell through gets no second chance to become
        // a conifer.
        if (style == TreeStyle::Mixed && rng.Unit() < 0.4f) {
            trunk.RoundRect(x - tw / 2, ground - size * 0.25f, tw, size * 0.25f, tw / 3);
            for (int k = 0; k < 3; ++k) {
                const float ty = ground - size * (0.18f + k * 0.26f), half = size * (0.3f - k * 0.07f);
                canopy.Polygon({{x, ty - size * 0.36f}, {x + half, ty}, {x - half, ty}});
            }
            break;
        }
        trunk.Capsule({x, ground}, {x + rng.Range(-0.04f, 0.04f) * size, ground - size * 0.55f}, tw * 1.4f, tw);
        if (style == TreeStyle::Mangrove) {
            // Arching roots standing in the water.
            for (int k = -2; k <= 2; ++k) {
                if (k == 0) continue;
                // Leaving out the middle gives two roots on each side. They end slightly below the
                // foot line, so they reach into the water or ground there.
                const float ex = x + k * size * 0.12f;
                trunk.Polyline({{x, ground - size * 0.2f}, {x + k * size * 0.07f, ground - size * 0.16f}, {ex, ground + size * 0.04f}},
                               tw * 0.7f, tw * 0.4f);
            }
        }
        // Four overlapping discs with random offsets make an uneven crown around the top of the
        // trunk, which ends at 0.55 of the size.
        for (int k = 0; k < 4; ++k)
            canopy.Circle(x + rng.Range(-0.2f, 0.2f) * size, ground - size * (0.62f + rng.Range(-0.08f, 0.14f)), size * rng.Range(0.17f, 0.25f));
        break;
    case TreeStyle::Bent: {
        // The lean is the same direction for each tree, and the crown's ellipses step further that
        // way, so a row of them looks pushed by one wind.
        const float lean = size * 0.18f;
        trunk.Polyline({{x, ground}, {x + lean * 0.3f, ground - size * 0.3f}, {x + lean, ground - size * 0.55f}}, tw * 1.4f, tw * 0.8f);
        for (int k = 0; k < 3; ++k)
            canopy.Ellipse(x + lean + size * (0.1f + k * 0.06f), ground - size * (0.62f + rng.Range(-0.05f, 0.05f)), size * 0.24f, size * 0.13f, 0.25f);
        break;
    }
    case TreeStyle::Charred: {
        trunk.Capsule({x, ground}, {x, ground - size * 0.8f}, tw * 1.5f, tw * 0.6f);
        // Branches change sides as they climb. Nothing is added to the canopy mask, so filling it
        // later paints nothing for this style.
        for (int k = 0; k < 4; ++k) {
            const float by = ground - size * (0.35f + k * 0.12f), dir = (k % 2) ? 1.0f : -1.0f;
            trunk.Polyline({{x, by}, {x + dir * size * 0.12f, by - size * 0.08f}, {x + dir * size * 0.2f, by - size * 0.2f}}, tw * 0.6f, tw * 0.2f);
        }
        break;
    }
    case TreeStyle::Pale:
        trunk.Capsule({x, ground}, {x, ground - size * 0.95f}, tw * 0.9f, tw * 0.5f);
        for (int k = 0; k < 3; ++k)
            canopy.Ellipse(x + rng.Range(-0.1f, 0.1f) * size, ground - size * (0.7f + k * 0.1f), size * 0.14f, size * 0.1f);
        break;
    }
}

// Paints one row of trees with its feet around ground. The style comes from the palette, while
// size, count and colours are the caller's means of setting the distance.
void PaintTreeLine(Scene& s, float ground, float size, int count, Color canopyColor, Color trunkColor, float jitter) {
    Mask canopy = s.c.NewMask(), trunk = s.c.NewMask();
    for (int i = 0; i < count; ++i) {
        // Each tree gets its own slot and a random place inside it, so the row has no large gaps
        // or heaps. With 9 trees over 900 pixels, tree 3 lands between 310 and 390.
        const float x = (i + s.rng.Range(0.1f, 0.9f)) * s.w / count;
        const float sz = size * s.rng.Range(0.75f, 1.25f);
        AddTree(canopy, trunk, s.p.trees, x, ground + s.rng.Range(-jitter, jitter), sz, s.rng);
    }
    // Trunks go first so that the crowns cover their upper ends.
    s.c.Fill(trunk, trunkColor);
    const float top = ground - size * 1.3f;
    const NoiseField leaves(s.seed + 77, s.c.Width(), s.c.Height(), 1 / 9.0f, 1 / 9.0f, 2);
    s.c.Fill(canopy, [&](int x, int y) {
        const float n = leaves.At(x, y);
        const float t = std::clamp((y - top) / (size * 1.3f), 0.0f, 1.0f);
        // Crowns run from light at the top to dark at the bottom; the noise shifts that shade by
        // up to about a third so the leaves look broken up.
        return Mix(Lighter(canopyColor, 0.22f), Darker(canopyColor, 0.2f), std::clamp(t + (n - 0.5f) * 0.7f, 0.0f, 1.0f));
    });
    if (s.p.trees == TreeStyle::Fairy) {
        // Little lights hanging in the crowns.
        for (int i = 0; i < count * 2; ++i) {
            const float x = s.rng.Range(0, s.w), y = ground - size * s.rng.Range(0.5f, 0.9f);
            // Looks up the finished crown mask, so lights that would hang in open air are dropped
            // and count * 2 is an upper limit. The clamps are needed because a random position can
            // fall on or beyond the last pixel.
            if (canopy.At(std::clamp(static_cast<int>(x), 0, s.c.Width() - 1), std::clamp(static_cast<int>(y), 0, s.c.Height() - 1)) > 0.5f) {
                s.c.Glow(x, y, size * 0.12f, Hex(0xff9ef0, 0.8f));
                s.c.Circle(x, y, size * 0.02f, Hex(0xfff0ff));
            }
        }
    }
}

// Fills from top to the bottom edge. PaintLandscape calls it between its two tree lines, so it
// hides the feet of the far trees and the near ones stand in it.
void PaintWater(Scene& s, float top) {
    const Color water = Hex(s.p.water), sky = Hex(s.p.skyBottom);
    Mask m = s.c.NewMask();
    m.RoundRect(-2, top, s.w + 4, s.h - top + 2, 0);
    const float h = s.h;
    // The noise changes far faster down the picture than across it, which stretches the pattern
    // into flat ripples.
    const NoiseField ripples(s.seed + 5, s.c.Width(), s.c.Height(), 1 / 40.0f, 1 / 6.0f, 3, 2);
    s.c.Fill(m, [&](int x, int y) {
        const float t = (y - top) / (h - top);
        const float n = ripples.At(x, y);
        // The water takes on sky colour near the far shore and reaches its own colour at the
        // bottom. Noise above 0.55 adds light ripples, held at 0.6 from a value of 0.75 onwards.
        return Mix(Mix(sky, water, 0.55f + t * 0.45f), Lighter(water, 0.35f), std::clamp((n - 0.55f) * 3.0f, 0.0f, 0.6f));
    });
    for (int i = 0; i < 40; ++i) {
        // Streaks lengthen towards the viewer: a drawn length of 30 becomes about 12 pixels at the
        // shore and 42 at the bottom edge.
        const float y = s.rng.Range(top + 3, s.h), x = s.rng.Range(0, s.w), len = s.rng.Range(10, 50) * (0.4f + (y - top) / (s.h - top));
        s.c.Line({x, y}, {x + len, y}, 1.3f, WithAlpha(Lighter(sky, 0.5f), 0.35f));
    }
}

// Fills everything below an uneven edge near line, then scatters details over it. Subjects are
// painted later so that the tufts and stones stay behind them.
void PaintGround(Scene& s, float line) {
    const Color g = Hex(s.p.ground);
    std::vector<Pt> pts{{-2, s.h + 2}};
    for (float x = -2; x <= s.w + 4; x += 4) pts.push_back({x, line - Fbm(s.seed + 9, x / s.w * 3, 2.5f, 3) * s.h * 0.06f});
    pts.push_back({s.w + 4, s.h + 2});
    Mask m = s.c.NewMask();
    m.Polygon(pts);
    const NoiseField soil(s.seed + 13, s.c.Width(), s.c.Height(), 1 / 14.0f, 1 / 8.0f, 3);
    const float h = s.h;
    s.c.Fill(m, [&](int x, int y) {
        const float n = soil.At(x, y);
        // The added 1 keeps the division valid even if line lies exactly on the bottom edge.
        const float t = std::clamp((y - line) / (h - line + 1), 0.0f, 1.0f);
        return Mix(Lighter(g, 0.15f), Darker(g, 0.35f), std::clamp(t * 0.8f + (n - 0.5f) * 0.6f, 0.0f, 1.0f));
    });
    // Tufts and stones along the edge.
    for (int i = 0; i < 26; ++i) {
        const float x = s.rng.Range(0, s.w), y = line + s.rng.Range(-2, s.h * 0.15f);
        // Stones replace grass in these two forests: a dark ellipse with a smaller light one up
        // and to the left as its lit face.
        if (s.forest == ForestType::Mountain || s.forest == ForestType::Silent) {
            const float r = s.rng.Range(3, 9);
            s.c.Ellipse(x, y, r * 1.4f, r, Hex(0x8a8a86));
            s.c.Ellipse(x - r * 0.3f, y - r * 0.3f, r * 0.7f, r * 0.4f, Hex(0xb8b8b0));
        } else {
            const Color tuft = s.forest == ForestType::Burning ? Hex(0x5a2a14) : Lighter(g, 0.2f);
            // Three blades from one root, leaning 4 pixels left, upright and 4 pixels right.
            for (int k = -1; k <= 1; ++k) s.c.Line({x, y}, {x + k * 4.0f, y - s.rng.Range(6, 12)}, 1.6f, tuft);
        }
    }
}

void PaintFlames(Scene& s, float line, int count) {
    for (int i = 0; i < count; ++i) {
        // Bases vary from 4 pixels above the line to 16 below it, so the fires stand in the ground
        // rather than along a ruled edge.
        const float x = s.rng.Range(0, s.w), base = line + s.rng.Range(-4, 16), fh = s.rng.Range(18, 46), fw = fh * 0.45f;
        s.c.Glow(x, base - fh * 0.4f, fh * 1.3f, Hex(0xff7a20, 0.5f));
        const std::vector<Pt> outer = {{x, base - fh}, {x + fw * 0.6f, base - fh * 0.45f}, {x + fw * 0.5f, base}, {x - fw * 0.5f, base}, {x - fw * 0.6f, base - fh * 0.45f}};
        s.c.Polygon(outer, Hex(0xff6a1a, 0.95f));
        // The yellow core shares the base of the outer flame but has 0.6 of its height, leaving an
        // orange rim at the tip and sides.
        const std::vector<Pt> inner = {{x, base - fh * 0.6f}, {x + fw * 0.3f, base - fh * 0.25f}, {x + fw * 0.25f, base}, {x - fw * 0.25f, base}, {x - fw * 0.3f, base - fh * 0.25f}};
        s.c.Polygon(inner, Hex(0xffd24a));
    }
    // Sparks are spread over the whole height above the line, not just near the flames.
    for (int i = 0; i < 90; ++i) {
        const float x = s.rng.Range(0, s.w), y = s.rng.Range(0, line);
        s.c.Glow(x, y, s.rng.Range(2, 5), Hex(0xffa040, 0.9f));
    }
}

// Walks down from the top edge in uneven steps, drifting up to 18 pixels sideways each time, so
// the strike can land well away from x.
void PaintLightning(Scene& s, float x, float groundY) {
    std::vector<Pt> bolt{{x, 0}};
    float cx = x;
    for (float y = 0; y < groundY; y += s.rng.Range(14, 26)) {
        cx += s.rng.Range(-18, 18);
        bolt.push_back({cx, y});
    }
    // Closes the last gap straight down, so the bolt ends exactly where the impact glow is
    // centred.
    bolt.push_back({cx, groundY});
    // The wide pale stroke has to come before the thin bright one, which would otherwise be veiled
    // by it.
    s.c.Polyline(bolt, 10, 6, Hex(0x9ab8ff, 0.35f));
    s.c.Polyline(bolt, 3.2f, 1.6f, Hex(0xf4f8ff));
    s.c.Glow(cx, groundY, 60, Hex(0xc8d8ff, 0.5f));
}

void PaintRain(Scene& s) {
    // All drops share one mask and one fill, so the streaks are coloured together instead of being
    // blended one over another.
    Mask m = s.c.NewMask();
    for (int i = 0; i < 260; ++i) {
        // Starting 20 pixels left of the canvas lets drops slant into the left edge, since they
        // move right as they fall.
        const float x = s.rng.Range(-20, s.w), y = s.rng.Range(0, s.h), len = s.rng.Range(8, 16);
        m.Capsule({x, y}, {x + len * 0.35f, y + len}, 1.0f, 1.0f);
    }
    s.c.Fill(m, Hex(0xd0dcf0, 0.35f));
}

void PaintFog(Scene& s, float from, float to, float strength) {
    // Blends mist over the rows between from and to, whatever has been painted there, so its place
    // in the order decides what it veils.
    const NoiseField mist(s.seed + 31, s.c.Width(), s.c.Height(), 5 / s.w, 1 / 30.0f, 3, 4);
    for (int y = std::max(0, static_cast<int>(from)); y < static_cast<int>(to) && y < s.c.Height(); ++y)
        for (int x = 0; x < s.c.Width(); ++x) {
            // Fog is zero at from and to and strongest halfway. Midway, noise of 0.5 gives 0.7 -
            // 0.2 = 0.5 times the strength; noise under about 0.14 leaves a clear patch.
            const float band = std::sin((y - from) / (to - from) * 3.14159f);
            const float n = mist.At(x, y);
            s.c.Blend(x, y, Hex(0xf0f2f4), std::clamp(band * (n * 1.4f - 0.2f) * strength, 0.0f, 1.0f));
        }
}

void PaintReeds(Scene& s, float line) {
    for (int i = 0; i < 28; ++i) {
        // The first half grows in the left quarter and the rest in the right quarter, which leaves
        // the middle of the picture open.
        const float x = (i < 14) ? s.rng.Range(0, s.w * 0.25f) : s.rng.Range(s.w * 0.75f, s.w);
        const float base = line + s.rng.Range(0, s.h - line), rh = s.rng.Range(30, 60);
        const float lean = s.rng.Range(-6, 6);
        s.c.Line({x, base}, {x + lean, base - rh}, 2.0f, Hex(0x4a6a2a));
        // Every third stalk carries a brown head, drawn just below the tip.
        if (i % 3 == 0) s.c.Ellipse(x + lean, base - rh + 6, 2.6f, 7, Hex(0x6a4020));
    }
}

void PaintMushrooms(Scene& s, float line) {
    for (int i = 0; i < 7; ++i) {
        const float x = s.rng.Range(s.w * 0.05f, s.w * 0.95f), y = line + s.rng.Range(6, s.h * 0.12f), r = s.rng.Range(5, 10);
        s.c.Glow(x, y - r, r * 3, Hex(0xff80e0, 0.35f));
        s.c.RoundRect(x - r * 0.3f, y - r, r * 0.6f, r, r * 0.2f, Hex(0xf0e6d8));
        Mask cap = s.c.NewMask();
        cap.Ellipse(x, y - r, r, r * 0.6f);
        // Cutting away the lower half of the ellipse leaves a dome whose flat side sits exactly on
        // top of the stem.
        Mask cut = s.c.NewMask();
        cut.RoundRect(x - r * 2, y - r, r * 4, r * 2, 0);
        cap.Subtract(cut);
        s.c.Fill(cap, Hex(0xd04080));
        s.c.Circle(x - r * 0.4f, y - r * 1.3f, r * 0.15f, Hex(0xffffff));
    }
}

// An upright oval made of a glow, a dark opening and three nested rings. The radius must be
// comfortably above 10 pixels, because each ring is cut out by an oval 4 pixels smaller.
void PaintPortal(Scene& s, float cx, float cy, float r) {
    s.c.Glow(cx, cy, r * 2.0f, Hex(0xc070ff, 0.6f));
    s.c.Ellipse(cx, cy, r * 0.7f, r, Hex(0x2a0a4a, 0.85f));
    for (int k = 0; k < 3; ++k) {
        Mask ring = s.c.NewMask();
        // For r = 100 the rings measure 72 by 100, 56 by 78 and 40 by 56; the outermost is the
        // brightest.
        ring.Ellipse(cx, cy, r * (0.72f - k * 0.16f), r * (1.0f - k * 0.22f));
        Mask in = s.c.NewMask();
        in.Ellipse(cx, cy, r * (0.72f - k * 0.16f) - 4, r * (1.0f - k * 0.22f) - 4);
        ring.Subtract(in);
        s.c.Fill(ring, k == 0 ? Hex(0xe8b0ff) : Hex(0x9a60ff, 0.7f));
    }
}

// Line is the y where the head meets the earth and size the head's height. The layers go glow,
// head, mound, because the mound has to hide the chin.
void PaintBuriedGiant(Scene& s, float cx, float line, float size) {
    // A giant's stone head rising out of the ground, the rest of him buried.
    s.c.Glow(cx, line - size * 0.4f, size * 0.9f, Hex(0xfff4d0, 0.3f));
    // If the kit returns no glyph, the glow and the mound are still painted.
    if (auto g = s.kit.Emoji("\U0001F5FF", static_cast<int>(size))) {
        Grayscale(*g, 0.3f);
        s.c.Draw(*g, cx - size / 2, line - size * 0.95f, size, size);
    }
    // The mound of earth and moss over his shoulders.
    const Color g = Hex(s.p.ground);
    // For a size of 100 the head ends 5 pixels below the line and the mound begins 18 above it, so
    // the lower end of the head is covered. The ground colour makes the mound part of the forest
    // floor.
    Mask mound = s.c.NewMask();
    mound.Ellipse(cx, line + size * 0.12f, size * 0.85f, size * 0.3f);
    const NoiseField soil(s.seed + 21, s.c.Width(), s.c.Height(), 1 / 10.0f, 1 / 6.0f, 3);
    s.c.Fill(mound, [&](int x, int y) { return Mix(Lighter(g, 0.1f), Darker(g, 0.35f), std::clamp((y - line) / size + (soil.At(x, y) - 0.5f), 0.0f, 1.0f)); });
    for (int i = 0; i < 10; ++i)
        s.c.Circle(cx + s.rng.Range(-0.6f, 0.6f) * size, line + s.rng.Range(-0.12f, 0.05f) * size, s.rng.Range(2, 5), Hex(0x5a7a3a, 0.9f));
}

// The ancient stone heart in the crater: grey, cracked, a warm light still glowing
// through the crack.
void PaintStoneHeart(Scene& s, float cx, float cy, float r) {
    s.c.Glow(cx, cy, r * 2.8f, Hex(0xffa040, 0.75f));
    // Two discs form the lobes and a triangle the point. The shape reaches about 0.92 r above the
    // centre and 1.15 r below it.
    Mask heart = s.c.NewMask();
    heart.Circle(cx - r * 0.52f, cy - r * 0.3f, r * 0.62f);
    heart.Circle(cx + r * 0.52f, cy - r * 0.3f, r * 0.62f);
    heart.Polygon({{cx - r * 1.1f, cy - r * 0.12f}, {cx + r * 1.1f, cy - r * 0.12f}, {cx, cy + r * 1.15f}});
    const NoiseField stone(s.seed + 77, s.c.Width(), s.c.Height(), 1 / 5.0f, 1 / 5.0f, 3);
    s.c.Fill(heart, [&](int x, int y) {
        const float shade = std::clamp((y - (cy - r)) / (2.2f * r), 0.0f, 1.0f);
        return Mix(Mix(Hex(0xa7a29a), Hex(0x5d5851), shade), Hex(0x3f3b36), (stone.At(x, y) - 0.3f) * 0.6f);
    });
    // A highlight on the upper left lobe.
    s.c.Ellipse(cx - r * 0.62f, cy - r * 0.52f, r * 0.22f, r * 0.12f, Hex(0xffffff, 0.35f), -0.5f);
    // Still warm: its light comes through the crack.
    s.c.Glow(cx, cy + r * 0.1f, r * 0.9f, Hex(0xffa040, 0.5f));
    const std::vector<Pt> crack = {{cx + r * 0.05f, cy - r * 0.62f}, {cx - r * 0.18f, cy - r * 0.2f},
                                   {cx + r * 0.16f, cy + r * 0.12f}, {cx - r * 0.1f, cy + r * 0.5f},
                                   {cx + r * 0.04f, cy + r * 0.9f}};
    // Three strokes along the same path, from wide to narrow: an orange halo, the dark gap and a
    // bright thread inside it. In any other order the wider stroke would cover the narrower ones.
    s.c.Polyline(crack, r * 0.22f, r * 0.12f, Hex(0xff8a2a, 0.55f));
    s.c.Polyline(crack, r * 0.1f, r * 0.05f, Hex(0x2a1a10));
    s.c.Polyline(crack, r * 0.04f, r * 0.02f, Hex(0xffd27a));
}

// Ground is where the figure stands and size its approximate height. The cursed form differs in
// its colours alone.
void PaintSpirit(Scene& s, float cx, float ground, float size, bool cursed) {
    const Color body = cursed ? Hex(0xb89ad8) : Hex(0xd8fff0);
    const Color glow = cursed ? Hex(0x8a40c0, 0.55f) : Hex(0xa8ffd8, 0.55f);
    s.c.Glow(cx, ground - size * 0.5f, size * 0.95f, glow);
    s.c.Ellipse(cx, ground, size * 0.3f, size * 0.06f, Hex(0x000000, 0.25f));
    // Robe, head and arms go into one mask, so a single gradient from white to the body colour
    // runs through them without seams.
    Mask m = s.c.NewMask();
    m.Polygon({{cx - size * 0.08f, ground - size * 0.6f}, {cx + size * 0.08f, ground - size * 0.6f}, {cx + size * 0.24f, ground}, {cx - size * 0.24f, ground}});
    m.Circle(cx, ground - size * 0.72f, size * 0.16f);
    m.Capsule({cx - size * 0.08f, ground - size * 0.5f}, {cx - size * 0.26f, ground - size * 0.3f}, size * 0.06f, size * 0.05f);
    m.Capsule({cx + size * 0.08f, ground - size * 0.5f}, {cx + size * 0.26f, ground - size * 0.36f}, size * 0.06f, size * 0.05f);
    s.c.Fill(m, [&](int, int y) { return Mix(Hex(0xffffff), body, std::clamp((y - (ground - size)) / size, 0.0f, 1.0f)); });
    // A crown of leaves and a face.
    const Color leaf = cursed ? Hex(0x6a3a8a) : Hex(0x5ac04a);
    // Five leaves fan out across the head; the outer ones tilt more and sit 0.05 of the size lower
    // than the middle one, which bends the row into a crown.
    for (int k = -2; k <= 2; ++k)
        s.c.Ellipse(cx + k * size * 0.07f, ground - size * (0.88f - std::abs(k) * 0.025f), size * 0.05f, size * 0.1f, leaf, k * 0.35f);
    s.c.Ellipse(cx - size * 0.055f, ground - size * 0.72f, size * 0.025f, size * 0.04f, Hex(0x1a2a2a));
    s.c.Ellipse(cx + size * 0.055f, ground - size * 0.72f, size * 0.025f, size * 0.04f, Hex(0x1a2a2a));
}

// Floats the subject around (cx, cy) on a soft glow. A count of 0 or 1 both give one full-size
// picture.
void PaintSubjects(Scene& s, std::string_view subject, int count, float cx, float cy, float size) {
    s.c.Glow(cx, cy, size * 1.1f, Hex(0xffffff, 0.35f));
    if (count <= 1) {
        PaintResourceSubject(s.c, s.kit, subject, cx - size / 2, cy - size / 2, size);
        return;
    }
    for (int i = 0; i < count; ++i) {
        // Spreads the copies evenly round a flattened ring. For 3 copies at a size of 100, each is
        // 62 pixels wide and the angles are about 0.6, 2.7 and 4.8 radians at a radius of 40.
        // Above 3 copies they shrink to 50 and move out to 55.
        const float a = i * 6.2831853f / count + 0.6f;
        const float r = size * (count > 3 ? 0.55f : 0.4f);
        const float sz = size * (count > 3 ? 0.5f : 0.62f);
        PaintResourceSubject(s.c, s.kit, subject, cx + std::cos(a) * r - sz / 2, cy + std::sin(a) * r * 0.7f - sz / 2, sz);
    }
}

// Creatures and things that stand on the ground rather than float like a vision.
bool Grounded(std::string_view subject) {
    // Names are compared exactly, and one that is missing here floats. A new resource that should
    // stand on the ground has to be added to this list.
    for (std::string_view g : {"Ants", "PlanterAnt", "Fox", "Deer", "FairyDeer", "Mole", "Bark", "FireproofBark", "Dam",
                               "WoodenPipes", "StormAbsorber", "Sapling", "Root", "MovingRoots", "PurifyingRoots", "Tritons", "Boar"})
        if (g == subject) return true;
    return false;
}

// Standing subjects: in a row on the ground line, each with its shadow.
void PaintGroundedSubjects(Scene& s, std::string_view subject, int count, float cx, float ground, float size) {
    // Unlike PaintSubjects, a count of 0 paints nothing here, because the loop never runs.
    const float sz = count <= 1 ? size : size * (count > 3 ? 0.55f : 0.7f);
    const float step = sz * 0.8f;
    for (int i = 0; i < count; ++i) {
        // Centres the row on cx: 3 copies sit at -1, 0 and 1 steps, 2 copies at -0.5 and 0.5.
        // Every second copy stands a little lower, which puts it nearer the viewer and in front of
        // the one before.
        const float x = cx + (i - (count - 1) / 2.0f) * step, y = ground + ((i % 2) ? sz * 0.08f : 0.0f);
        s.c.Ellipse(x, y - sz * 0.04f, sz * 0.36f, sz * 0.07f, Hex(0x000000, 0.3f));
        // The picture's lower edge ends 0.05 of its size below y, so the feet overlap the shadow
        // drawn just before.
        PaintResourceSubject(s.c, s.kit, subject, x - sz / 2, y - sz * 0.95f, sz);
    }
}

// Paints the background shared by the story, reset and album pictures. It reads the horizon
// throughout, so any change to it must be made before this call.
void PaintLandscape(Scene& s) {
    const Palette& p = s.p;
    PaintSky(s);
    // Far colours are mixed towards the sky, which makes the ridge look hazy and distant; the
    // nearer ridge below leans towards the mid colour instead.
    PaintRidge(s, s.horizon, s.h * (p.peaks ? 0.42f : 0.16f), p.peaks ? 3.5f : 2.5f, Mix(Hex(p.far), Hex(p.skyBottom), p.peaks ? 0.2f : 0.45f), s.seed + 1, p.peaks);
    PaintRidge(s, s.horizon + s.h * 0.06f, s.h * 0.1f, 4.0f, Mix(Hex(p.far), Hex(p.mid), 0.3f), s.seed + 2, false);
    // The strike ends behind the tree line painted next, whose feet stand 0.05 of the height
    // lower.
    if (s.forest == ForestType::Storm) PaintLightning(s, s.rng.Range(s.w * 0.15f, s.w * 0.85f), s.horizon + s.h * 0.05f);
    PaintTreeLine(s, s.horizon + s.h * 0.1f, s.h * 0.2f, 16, Mix(Hex(p.mid), Hex(p.far), 0.4f), Darker(Hex(p.far), 0.3f), s.h * 0.02f);
    // Placed between the two tree lines so that it fades the far trees and leaves the near ones
    // crisp.
    if (s.forest == ForestType::Silent) PaintFog(s, s.horizon - s.h * 0.1f, s.horizon + s.h * 0.2f, 1.0f);
    if (p.water_) PaintWater(s, s.horizon + s.h * 0.12f);
    // Fewer and larger trees than in the first line, set lower, which brings them closer.
    PaintTreeLine(s, s.horizon + s.h * 0.16f, s.h * 0.3f, 9, Hex(p.mid), Darker(Hex(p.mid), 0.45f), s.h * 0.02f);
}

// Must come last. It scales the colours already on the canvas, so anything painted afterwards
// would miss the vignette and lie over the frame.
void FinishScene(Scene& s, bool frame) {
    // A soft vignette and a painterly grain.
    const float w = s.w, h = s.h;
    const std::uint32_t seed = s.seed + 101;
    Bitmap& b = s.c.Pixels();
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            const float dx = (x - w / 2) / (w / 2), dy = (y - h / 2) / (h / 2);
            // Brightness is full in the centre, 0.78 at the middle of each side and 0.56 in the
            // corners, whatever the picture's proportions.
            const float v = std::clamp(1.0f - (dx * dx + dy * dy) * 0.22f, 0.0f, 1.0f);
            const float grain = 0.98f + 0.04f * PixelNoise(seed, x, y);
            Rgba& p = b.At(x, y);
            p.r = static_cast<std::uint8_t>(std::clamp(p.r * v * grain, 0.0f, 255.0f));
            p.g = static_cast<std::uint8_t>(std::clamp(p.g * v * grain, 0.0f, 255.0f));
            p.b = static_cast<std::uint8_t>(std::clamp(p.b * v * grain, 0.0f, 255.0f));
        }
    // Leaving here also skips the corner cut at the end, so a picture without a frame keeps its
    // full rectangle.
    if (!frame) return;
    // A carved wooden frame with a thin gold line inside.
    const float f = std::max(8.0f, std::min(w, h) * 0.035f);
    Mask outer = s.c.NewMask();
    outer.RoundRect(0, 0, w, h, f * 0.8f);
    Mask inner = s.c.NewMask();
    inner.RoundRect(f, f, w - 2 * f, h - 2 * f, f * 0.4f);
    // Works on a copy because the untouched outer mask is needed again at the end to cut the
    // corners.
    Mask border = outer;
    border.Subtract(inner);
    s.c.Fill(border, [&](int x, int y) {
        // The slow change across and fast change down draw the wood grain as horizontal streaks.
        const float n = Fbm(seed + 3, x / 30.0f, y / 3.0f, 3);
        // Distance to the nearest side in frame widths, 0 outside and 1 at the inner edge. The
        // sine of it peaks in the middle, so the wood looks rounded.
        const float edge = std::min({static_cast<float>(x), static_cast<float>(y), w - x, h - y}) / f;
        return Mix(Hex(0x3a2412), Hex(0x8a5a2e), std::clamp(n * 0.9f + std::sin(edge * 3.14159f) * 0.35f, 0.0f, 1.0f));
    });
    Mask gold = s.c.NewMask();
    // The gold line is 3 pixels wide and straddles the inner edge: with a frame of 14 it runs from
    // 12 to 15.
    gold.RoundRect(f - 2, f - 2, w - 2 * f + 4, h - 2 * f + 4, f * 0.45f);
    Mask goldIn = s.c.NewMask();
    goldIn.RoundRect(f + 1, f + 1, w - 2 * f - 2, h - 2 * f - 2, f * 0.4f);
    gold.Subtract(goldIn);
    s.c.Fill(gold, Hex(0xe0b860));
    // Leaves in the corners.
    for (int k = 0; k < 4; ++k) {
        // The low bit of k picks left or right and k / 2 picks top or bottom, so 0 to 3 visit each
        // corner once. The tilt changes sign with either choice, which makes the leaves mirror
        // each other.
        const float cx = (k % 2) ? w - f * 1.1f : f * 1.1f, cy = (k / 2) ? h - f * 1.1f : f * 1.1f;
        const float ang = (k % 2 ? -1.0f : 1.0f) * ((k / 2) ? -0.8f : 0.8f);
        s.c.Ellipse(cx, cy, f * 0.9f, f * 0.42f, Hex(0x2e5a1e), ang);
        s.c.Ellipse(cx, cy, f * 0.75f, f * 0.3f, Hex(0x5a9a3a), ang);
    }
    // Everything outside the rounded frame is transparent.
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) b.At(x, y).a = static_cast<std::uint8_t>(std::lround(b.At(x, y).a * std::clamp(outer.At(x, y), 0.0f, 1.0f)));
}

Scene NewScene(PaintSurface& c, ArtKit& kit, ForestType forest, std::string_view name) {
    // Folding the upper half of the hash into the lower lets all 64 bits affect the noise seed,
    // while the Rng gets the whole value.
    const std::uint64_t h = HashName(name);
    // Filled by position, so this list must follow the field order of Scene. The two lines start
    // at 0 and are set below, once the height is known.
    Scene s{c, kit, PaletteOf(forest), forest, Rng(h), static_cast<std::uint32_t>(h ^ (h >> 32)),
            static_cast<float>(c.Width()), static_cast<float>(c.Height()), 0, 0};
    s.horizon = s.h * 0.5f;
    s.groundLine = s.h * 0.76f;
    return s;
}

void PaintForeground(Scene& s) {
    // A bank at 0.9 of the height leaves the water above it in view; the normal ground line would
    // bury most of it.
    if (s.p.water_) {
        // A low bank along the bottom edge.
        PaintGround(s, s.h * 0.9f);
        if (s.forest == ForestType::Lakes) PaintReeds(s, s.h * 0.7f);
    } else {
        PaintGround(s, s.groundLine);
    }
    if (s.forest == ForestType::Burning) PaintFlames(s, s.groundLine, 9);
    if (s.forest == ForestType::Fairy) PaintMushrooms(s, s.groundLine);
}

// These go in before the subject and the spirit, which therefore stand in front of them.
void PaintFramingTrees(Scene& s) {
    // Dark trunks at the edges give depth.
    Mask canopy = s.c.NewMask(), trunk = s.c.NewMask();
    const float big = s.p.trees == TreeStyle::Bent ? 0.7f : 0.9f;
    // The trees are rooted on the left and right borders and slightly below the bottom edge, so
    // part of each is cut off by the picture and no foot shows.
    AddTree(canopy, trunk, s.p.trees, s.w * 0.0f, s.h * 1.02f, s.h * big, s.rng);
    AddTree(canopy, trunk, s.p.trees, s.w * 1.0f, s.h * 1.02f, s.h * big * 0.9f, s.rng);
    s.c.Fill(trunk, Darker(Hex(s.p.near), 0.4f));
    const NoiseField leaves(s.seed + 55, s.c.Width(), s.c.Height(), 1 / 12.0f, 1 / 12.0f, 2);
    s.c.Fill(canopy, [&](int x, int y) {
        return Mix(Lighter(Hex(s.p.near), 0.12f), Darker(Hex(s.p.near), 0.4f), std::clamp(y / s.h + (leaves.At(x, y) - 0.5f) * 0.5f, 0.0f, 1.0f));
    });
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is required: passing a negative char to tolower is undefined.
    for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

} // namespace

// Looks the name up in the table, paints the landscape, then the subject on one side and the
// spirit on the other. An unknown name still gets a picture, built from a fallback page.
Bitmap MakeStoryPicture(ArtKit& kit, std::string_view imageName) {
    const Page* page = nullptr;
    for (const Page& pg : Pages())
        if (pg.image == imageName) page = &pg;
    // Declared outside the if because page may point at it for the rest of the function.
    Page fallback{imageName, ForestType::Regular, "Oak", 1, Special::None};
    if (!page) {
        // The forest is read from the start of the name, compared in lower case. Without a match
        // it stays Regular, and the landmark is then the oak.
        for (int f = 0; f < Model::ForestTypeCount; ++f)
            if (imageName.starts_with(Lower(Model::ForestTypeNames[static_cast<std::size_t>(f)]))) fallback.forest = static_cast<ForestType>(f);
        fallback.subject = Landmark(fallback.forest);
        page = &fallback;
    }
    PaintSurface c(StoryWidth, StoryHeight, Hex(0x000000));
    Scene s = NewScene(c, kit, page->forest, imageName);
    PaintLandscape(s);

    // The subject floats on one side, the spirit stands on the other; pages alternate.
    const bool spiritLeft = (HashName(imageName) >> 7) % 2 == 0;
    const float spiritX = spiritLeft ? s.w * 0.3f : s.w * 0.7f;
    const float subjectX = spiritLeft ? s.w * 0.66f : s.w * 0.34f;
    const float subjectSize = s.h * 0.36f;

    PaintForeground(s);
    PaintFramingTrees(s);
    // Here the head replaces the usual subject. A page about something other than the giant shows
    // that resource too, smaller and higher up, above his head.
    if (page->special == Special::Buried) {
        PaintBuriedGiant(s, subjectX, s.groundLine + s.h * 0.08f, s.h * 0.42f);
        if (page->subject != "Giant") PaintSubjects(s, page->subject, page->count, subjectX, s.h * 0.3f, subjectSize * 0.7f);
    } else {
        if (page->special == Special::Crater || page->special == Special::StoneHeart) {
            // The pit, its violet glow and the cracks come before the subject, so that the subject
            // appears in or above the opening.
            s.c.Ellipse(subjectX, s.groundLine + s.h * 0.1f, s.w * 0.2f, s.h * 0.07f, Hex(0x1a0e0a));
            s.c.Glow(subjectX, s.groundLine + s.h * 0.08f, s.h * 0.35f, Hex(0x7a2aa0, 0.55f));
            for (int k = 0; k < 6; ++k) {
                // Each crack leaves the pit's centre at a random angle. Its reach is scaled by the
                // width across and by a small part of the height downwards, so it seems to lie
                // flat on the ground.
                const float a = s.rng.Range(0, 6.28f);
                s.c.Polyline({{subjectX, s.groundLine + s.h * 0.1f},
                              {subjectX + std::cos(a) * s.w * 0.15f, s.groundLine + s.h * 0.1f + std::sin(a) * s.h * 0.06f},
                              {subjectX + std::cos(a) * s.w * 0.26f, s.groundLine + s.h * 0.1f + std::sin(a) * s.h * 0.1f}},
                             3, 1, Hex(0x1a0e0a));
            }
        }
        // Tested before the check for Portals, because the Royals page names that subject as well
        // and would otherwise lose its two figures.
        if (page->special == Special::Royals) {
            PaintPortal(s, subjectX, s.h * 0.5f, s.h * 0.22f);
            for (float side : {-1.0f, 1.0f}) {
                const char* who = side < 0 ? "\U0001F934" : "\U0001F478";
                // A missing glyph leaves out that figure alone; the portal is already painted.
                if (auto g = kit.Emoji(who, static_cast<int>(s.h * 0.22f)))
                    s.c.Draw(*g, subjectX + side * s.w * 0.14f - s.h * 0.11f, s.groundLine - s.h * 0.2f, s.h * 0.22f, s.h * 0.22f);
            }
        } else if (page->special == Special::StoneHeart) {
            // The page's subject and count are not used in this branch; the heart is drawn from
            // shapes.
            PaintStoneHeart(s, subjectX, s.groundLine + s.h * 0.02f, s.h * 0.14f);
        } else if (page->subject == "Portals") {
            PaintPortal(s, subjectX, s.h * 0.5f, s.h * 0.24f);
        } else {
            // Standing subjects have their feet at 0.88 of the height, while floating ones are
            // centred at 0.42.
            if (Grounded(page->subject)) PaintGroundedSubjects(s, page->subject, page->count, subjectX, s.groundLine + s.h * 0.12f, subjectSize);
            else PaintSubjects(s, page->subject, page->count, subjectX, s.h * 0.42f, subjectSize);
        }
        if (page->special == Special::BrokenPillar) {
            for (int k = 0; k < 3; ++k)
                s.c.Polyline({{subjectX - s.h * 0.04f + k * 6, s.h * 0.32f}, {subjectX + s.h * 0.02f, s.h * 0.4f}, {subjectX - s.h * 0.03f, s.h * 0.5f}}, 2.5f, 1.0f, Hex(0x101418));
            PaintLightning(s, subjectX + s.h * 0.1f, s.h * 0.3f);
        }
        if (page->special == Special::Migration) {
            // The way on opens: a ring of light around the page's gift.
            Mask ring = s.c.NewMask();
            // The ring is centred on the floating position. The table's Migration subjects all
            // float; a grounded one would not sit in its middle.
            ring.Ring(subjectX, s.h * 0.42f, subjectSize * 0.8f, 4);
            s.c.Fill(ring, Hex(0xfff4c0, 0.8f));
            for (int k = 0; k < 12; ++k) {
                // 0.5236 radians is 30 degrees, so twelve lights close the circle.
                const float a = k * 0.5236f;
                s.c.Glow(subjectX + std::cos(a) * subjectSize * 0.8f, s.h * 0.42f + std::sin(a) * subjectSize * 0.8f, 10, Hex(0xffffff, 0.9f));
            }
        }
    }
    // Falls in front of the subject but behind the spirit, which is painted next.
    if (s.forest == ForestType::Storm) PaintRain(s);
    PaintSpirit(s, spiritX, s.groundLine + s.h * 0.1f, s.h * 0.34f, page->special == Special::Curse);
    if (page->special == Special::Curse) {
        // The curse darkens the whole wood.
        s.c.FillAll([](int, int) { return Hex(0x2a0a3a, 0.35f); });
        s.c.Glow(spiritX, s.groundLine, s.h * 0.5f, Hex(0x9a40d0, 0.45f));
    }
    // From 0.71 of the height to the bottom edge, this mist is thickest near 0.86, just where the
    // spirit's feet are.
    if (s.forest == ForestType::Silent) PaintFog(s, s.groundLine - s.h * 0.05f, s.h, 0.6f);
    FinishScene(s, true);
    return c.Take();
}

Bitmap MakeResetPicture(ArtKit& kit, ForestType forest) {
    PaintSurface c(ResetWidth, ResetHeight, Hex(0x000000));
    // The suffix gives the reset picture a different hash from the album picture of the same
    // forest, hence another layout. The name is read by index without a check, so forest must be a
    // real enumerator.
    const std::string name = std::string(Model::ForestTypeNames[static_cast<std::size_t>(forest)]) + "_reset";
    Scene s = NewScene(c, kit, forest, name);
    PaintLandscape(s);
    PaintForeground(s);
    PaintFramingTrees(s);
    // Portal and giant have drawn versions that fit into the landscape; the other forests show
    // their landmark floating in the centre.
    if (forest == ForestType::Fairy) PaintPortal(s, s.w * 0.5f, s.h * 0.5f, s.h * 0.24f);
    else if (forest == ForestType::Mountain) PaintBuriedGiant(s, s.w * 0.5f, s.groundLine + s.h * 0.08f, s.h * 0.44f);
    else PaintSubjects(s, Landmark(forest), 1, s.w * 0.5f, s.h * 0.42f, s.h * 0.4f);
    if (forest == ForestType::Storm) PaintRain(s);
    FinishScene(s, true);
    return c.Take();
}

Bitmap MakeAlbumPicture(ArtKit& kit, ForestType forest, bool inactive) {
    PaintSurface c(AlbumWidth, AlbumHeight, Hex(0x000000));
    const std::string name = std::string(Model::ForestTypeNames[static_cast<std::size_t>(forest)]) + "_album";
    Scene s = NewScene(c, kit, forest, name);
    // Replaces the defaults from NewScene, and has to happen before PaintLandscape reads them.
    s.horizon = s.h * 0.45f;
    s.groundLine = s.h * 0.8f;
    PaintLandscape(s);
    PaintForeground(s);
    // The landmark stands far to the right, and no framing trees are painted in this picture.
    PaintSubjects(s, Landmark(forest), 1, s.w * 0.8f, s.h * 0.45f, s.h * 0.5f);
    if (forest == ForestType::Storm) PaintRain(s);
    FinishScene(s, true);
    Bitmap b = c.Take();
    // Works on the finished bitmap, so the frame is greyed along with the scene.
    if (inactive) {
        // Never visited: greyed and dimmed; the album's card puts its lock over it.
        Grayscale(b, 0.9f);
        Darken(b, 0.45f);
    }
    return b;
}

Bitmap MakeAlbumItemLocked(ArtKit& kit) {
    PaintSurface c(StoryWidth, StoryHeight, Hex(0x000000));
    // The forest only fills the palette here, as no landscape is painted. The scene serves for its
    // size, its random stream and a seed taken from a fixed name, so the page does not vary by
    // item.
    Scene s = NewScene(c, kit, ForestType::Silent, AlbumItemLocked);
    // A dim, misty page with a lock: something is still to be found here.
    const std::uint32_t seed = s.seed;
    const NoiseField paper(seed, c.Width(), c.Height(), 1 / 60.0f, 1 / 60.0f, 4);
    c.FillAll([&](int x, int y) {
        const float n = paper.At(x, y);
        return Mix(Hex(0x1e2a24), Hex(0x44584c), n);
    });
    // The leaves share one mask, so overlapping ones are tinted together at a quarter strength.
    Mask leaves = c.NewMask();
    for (int i = 0; i < 30; ++i)
        leaves.Ellipse(s.rng.Range(0, s.w), s.rng.Range(0, s.h), s.rng.Range(14, 30), s.rng.Range(6, 12), s.rng.Range(0, 3.14f));
    c.Fill(leaves, Hex(0x6a8a70, 0.25f));
    const float ls = s.h * 0.42f;
    c.Glow(s.w / 2, s.h / 2, ls, Hex(0xfff0c0, 0.3f));
    // Without a lock glyph a plain grey disc takes its place, so the page is never left empty.
    if (auto g = kit.Emoji("\U0001F512", static_cast<int>(ls))) c.Draw(*g, (s.w - ls) / 2, (s.h - ls) / 2, ls, ls);
    else c.Circle(s.w / 2, s.h / 2, ls * 0.3f, Hex(0xc0c0c0));
    FinishScene(s, true);
    return c.Take();
}

} // namespace Verdalune::Art
