/*
 * Paints resource icons from a table of recipes, each naming an emoji or a hand-drawn shape plus
 * optional extras. MakeResourceIcon looks a recipe up by name, lays the tile first when a big icon
 * is wanted, then has PaintSubject stack glows, subject, face or core, and badge, later layers
 * covering earlier ones. Shapes are placed as fractions of a square (x, y, s), so the same code
 * serves different sizes and positions. Emoji come from the ArtKit, and plain discs stand in when
 * it yields none. The recipes are constant after first use, and tile masks are cached per thread.
 */
#include "art/ResourceIcons.h"

#include "art/ArtNames.h"
#include "model/ForestResources.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <cmath>
#include <optional>

namespace Verdalune::Art {

namespace {

// None means the recipe has no drawn shape and relies on its emoji, whereas Empty is itself a
// drawing, the dashed ring. PaintDrawn maps the values to painters, so a new value needs a case
// there.
enum class Drawn { None, Empty, Roots, DeepRoots, Branch, Liana, Cone, Soil, Cave, Wisp, Pillar, Pipes, Fog };
// CoreGlow, Eyes, SpeedLines and DarkGlow are handled in PaintSubject. TripleWisp is read only by
// PaintDrawn, and only for a Wisp shape.
enum class Extra { None, CoreGlow, Eyes, SpeedLines, DarkGlow, TripleWisp };

// One row of the table, filled by position, so the field order must match the rows below; a row
// that sets only extra still has to write 0 for recolor. A row needs a glyph, a drawn shape or
// both, and one with a partner needs a glyph as well, because PaintSubject passes the glyph on
// without a null test in those cases.
struct Recipe {
    std::string_view name;
    const char* glyph = nullptr;   // main emoji, or null when drawn
    Drawn drawn = Drawn::None;
    const char* partner = nullptr; // second subject sharing the tile (behind, upper left)
    const char* badge = nullptr;   // small emoji in a disc, lower right
    std::uint32_t tile = 0x4caf50;
    // Because 0 stands for "leave the colours alone", pure black cannot be asked for here.
    std::uint32_t recolor = 0;     // hue given to the main emoji (and its partner), 0 for none
    Extra extra = Extra::None;
};

// Emoji written as escapes so the file stays plain ASCII.
constexpr const char* kDrop = "\U0001F4A7";
constexpr const char* kLog = "\U0001FAB5";
constexpr const char* kLeaves = "\U0001F343";
constexpr const char* kZap = "\u26A1";
constexpr const char* kAnt = "\U0001F41C";
constexpr const char* kSparkles = "\u2728";
constexpr const char* kSeedling = "\U0001F331";
constexpr const char* kPine = "\U0001F332";
constexpr const char* kTree = "\U0001F333";
constexpr const char* kFire = "\U0001F525";
constexpr const char* kShield = "\U0001F6E1";
constexpr const char* kSnow = "\u2744";
constexpr const char* kWave = "\U0001F30A";
constexpr const char* kPlus = "\u2795";
constexpr const char* kRock = "\U0001FAA8";
constexpr const char* kCoral = "\U0001FAB8";
constexpr const char* kHerb = "\U0001F33F";
constexpr const char* kBow = "\U0001F3F9";
constexpr const char* kDash = "\U0001F4A8";
constexpr const char* kDeer = "\U0001F98C";

// Built on the first call and never changed afterwards, so the pointers Find returns and the
// string views into the literals stay valid while the program runs.
const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> recipes = {
        {"None", nullptr, Drawn::Empty, nullptr, nullptr, 0x7d8288},
        {"Water", kDrop, Drawn::None, nullptr, nullptr, 0x2f7fc8},
        {"Root", nullptr, Drawn::Roots, nullptr, nullptr, 0xb08552},
        {"Bark", kLog, Drawn::None, nullptr, nullptr, 0x9c7a4e},
        {"Leaf", kLeaves, Drawn::None, nullptr, nullptr, 0x8fcf6a},
        {"Branch", nullptr, Drawn::Branch, nullptr, nullptr, 0x8fb86a},
        {"Energy", kZap, Drawn::None, nullptr, nullptr, 0x3b4f8f},
        {"FruitBranch", "\U0001F352", Drawn::None, nullptr, nullptr, 0x7fb35a},
        {"Fruit", "\U0001F34E", Drawn::None, nullptr, nullptr, 0x9ccc65},
        {"Resin", kDrop, Drawn::None, nullptr, nullptr, 0x6d4a2a, 0xe8a020},
        {"Ants", kAnt, Drawn::None, nullptr, nullptr, 0xd8b277},
        {"Wisps", nullptr, Drawn::Wisp, nullptr, nullptr, 0x24506e},
        {"ForestEssence", "\U0001F9EA", Drawn::None, nullptr, kSparkles, 0x2f7d4f, 0x53d86a},
        {"Soil", nullptr, Drawn::Soil, nullptr, nullptr, 0xc9a87a},
        {"Cone", nullptr, Drawn::Cone, nullptr, nullptr, 0x5f9a5a},
        {"Seed", "\U0001FAD8", Drawn::None, nullptr, nullptr, 0xb5d58a},
        {"Sapling", kSeedling, Drawn::None, nullptr, nullptr, 0xa7744a},
        {"RootCore", nullptr, Drawn::Roots, nullptr, nullptr, 0x5a3f6e, 0, Extra::CoreGlow},
        {"MovingRoots", nullptr, Drawn::Roots, nullptr, "\u2194\uFE0F", 0xc49a5e},
        {"Movement", "\U0001F463", Drawn::None, nullptr, nullptr, 0x5d8aa8},
        {"PlanterAnt", kAnt, Drawn::None, nullptr, kSeedling, 0xa5cf72},
        {"ForestPatch", kTree, Drawn::None, kPine, nullptr, 0x8bc48a},
        {"Oak", kTree, Drawn::None, nullptr, nullptr, 0xa8d4e6},
        {"Acorn", "\U0001F330", Drawn::None, nullptr, nullptr, 0x7e9f55},
        {"Boar", "\U0001F417", Drawn::None, nullptr, nullptr, 0x9bb06a},
        {"TreeDisease", "\U0001F342", Drawn::None, nullptr, "\U0001F9A0", 0x6f7a3a},
        {"Woodpecker", "\U0001F426", Drawn::None, nullptr, kLog, 0xd35449},
        {"Lumberjack", "\U0001FA93", Drawn::None, nullptr, nullptr, 0xa33c3c},
        {"BoarDen", "\U0001F6D6", Drawn::None, nullptr, "\U0001F417", 0x7a9a5a},
        {"Hunter", kBow, Drawn::None, nullptr, nullptr, 0xb5523a},
        {"Bear", "\U0001F43B", Drawn::None, nullptr, nullptr, 0x7fa36a},
        {"BearLiar", nullptr, Drawn::Cave, nullptr, "\U0001F43B", 0x8aa0a8},
        {"HunterSquad", "\U0001FA96", Drawn::None, kBow, nullptr, 0x8e3b2f},
        {"Ent", kTree, Drawn::None, nullptr, nullptr, 0x6b4a2e, 0x2f8a6a, Extra::Eyes},
        {"Wildfire", kFire, Drawn::None, kPine, nullptr, 0x5a2a1a},
        {"WinterWolf", "\U0001F43A", Drawn::None, nullptr, kSnow, 0x2f5f8a, 0xa8dcf5},
        {"IceWind", "\U0001F32C", Drawn::None, nullptr, kSnow, 0x5aa3d0},
        {"Antylope", "\U0001F410", Drawn::None, nullptr, nullptr, 0xd9a95f},
        {"Cheetach", "\U0001F406", Drawn::None, nullptr, nullptr, 0x7a9a45},
        {"ResetKnowledge", "\U0001F4DC", Drawn::None, nullptr, "\U0001F504", 0x7e57c2},
        {"ForestCurse", kPine, Drawn::None, nullptr, "\U0001F480", 0x2e1a3a, 0x8a3cc0},
        {"Fire", kFire, Drawn::None, nullptr, nullptr, 0x8a2410},
        {"FireBranch", nullptr, Drawn::Branch, nullptr, kFire, 0xe07030},
        {"FireproofBark", kLog, Drawn::None, nullptr, kShield, 0xd84315},
        {"EternalFlameBranch", kFire, Drawn::Branch, nullptr, "\u267E\uFE0F", 0x4a2a6a, 0x3fc0ff},
        {"FireGoddess", "\U0001F478", Drawn::None, nullptr, kFire, 0xef6c00},
        {"FireSquirrel", "\U0001F43F", Drawn::None, nullptr, kFire, 0xffb070, 0xe0452b},
        {"SilentFog", nullptr, Drawn::Fog, nullptr, "\U0001F92B", 0x5f6f7a},
        {"Fox", "\U0001F98A", Drawn::None, nullptr, nullptr, 0x5d8a4a},
        {"Deer", kDeer, Drawn::None, nullptr, nullptr, 0x7aa85e},
        {"DarkStone", kRock, Drawn::None, nullptr, nullptr, 0x4a3b5c, 0x3a2450, Extra::DarkGlow},
        {"Wolf", "\U0001F43A", Drawn::None, nullptr, nullptr, 0x8aa36a},
        {"FairyDeer", kDeer, Drawn::None, nullptr, kSparkles, 0x6a3fa6, 0xf48fd0},
        {"Portals", "\U0001F300", Drawn::None, nullptr, nullptr, 0x3a2466},
        {"Stone", kRock, Drawn::None, nullptr, nullptr, 0x86a56a},
        {"FairyPowder", kSparkles, Drawn::None, nullptr, nullptr, 0xb04fc8},
        {"PurifyingRoots", nullptr, Drawn::Roots, nullptr, "\U0001FAE7", 0x26a69a},
        {"FragrantHerbs", kHerb, Drawn::None, nullptr, "\U0001F338", 0xd9b3e0},
        {"Grass", "\U0001F33E", Drawn::None, nullptr, nullptr, 0x5f9a3a},
        {"ClearWater", kDrop, Drawn::None, nullptr, kSparkles, 0x00838f, 0x9ff0ff},
        {"FreshAir", kDash, Drawn::None, nullptr, kLeaves, 0x3f9f8a},
        {"Puma", "\U0001F408", Drawn::None, nullptr, nullptr, 0x4f6f3a, 0xb89a72},
        {"Liana", nullptr, Drawn::Liana, nullptr, nullptr, 0xb5d38a},
        {"Parrot", "\U0001F99C", Drawn::None, nullptr, nullptr, 0xffc36a},
        {"GiantsWound", "\U0001FA79", Drawn::None, nullptr, nullptr, 0x9a4a3a},
        {"GiantsBlood", "\U0001FA78", Drawn::None, nullptr, nullptr, 0x8a9096},
        {"MountainGoat", "\U0001F40F", Drawn::None, nullptr, "\u26F0\uFE0F", 0x6f8fa5},
        {"Herbs", kHerb, Drawn::None, nullptr, nullptr, 0xe8d9a0},
        {"Mole", "\U0001F400", Drawn::None, nullptr, "\U0001F573", 0xb59a7a, 0x4a4038},
        {"Rocks", kRock, Drawn::None, kRock, nullptr, 0xb5a27a},
        {"Pine", kPine, Drawn::None, nullptr, nullptr, 0xcfe3ea},
        {"Giant", "\U0001F5FF", Drawn::None, nullptr, nullptr, 0x6a8aa0},
        {"FloodWater", kWave, Drawn::None, nullptr, nullptr, 0x174d72},
        {"Tritons", "\U0001F9DC", Drawn::None, nullptr, "\U0001F531", 0x00838f},
        {"Algaes", kCoral, Drawn::None, nullptr, nullptr, 0x0f5f78, 0x43c047},
        {"AlgaeAgglomeration", kCoral, Drawn::None, kCoral, kWave, 0x07404f, 0x43c047},
        {"WoodenPipes", nullptr, Drawn::Pipes, nullptr, kDrop, 0x6f8f5a},
        {"Dam", "\U0001F9F1", Drawn::None, nullptr, kWave, 0x4a6a7a},
        {"IonisedAir", kDash, Drawn::None, nullptr, kZap, 0x3a2590, 0xc0a8ff},
        {"Storm", "\u26C8", Drawn::None, nullptr, nullptr, 0x6a86a8},
        {"StormAbsorber", nullptr, Drawn::Pillar, nullptr, kZap, 0x2f3f52},
        {"StrengthenedBark", kLog, Drawn::None, nullptr, "\U0001F4AA", 0x5a7a9a},
        {"DeepRoots", nullptr, Drawn::DeepRoots, nullptr, "\u2B07\uFE0F", 0x6a4a30},
        {"ResistantLeafs", kLeaves, Drawn::None, nullptr, kShield, 0x2f5a1a},
        {"MoreWisps", nullptr, Drawn::Wisp, nullptr, kPlus, 0x1d4560, 0, Extra::TripleWisp},
        {"MoreAnts", kAnt, Drawn::None, kAnt, kPlus, 0xc89a55},
        {"FastAnts", kAnt, Drawn::None, nullptr, kDash, 0xe3bf6a, 0, Extra::SpeedLines},
    };
    return recipes;
}

// Exact, case-sensitive match by linear search. The null result is handled differently by the two
// callers: PaintResourceSubject paints nothing, MakeResourceIcon paints the empty ring.
const Recipe* Find(std::string_view name) {
    for (const Recipe& r : Recipes())
        if (r.name == name) return &r;
    return nullptr;
}

// ---- drawn subjects, each inside the square (x, y, s) ----

void StrokeWithOutline(PaintSurface& c, const std::vector<Pt>& pts, float w0, float w1, Color fill,
                       float outline) {
    // The outline is added twice to the width because a stroke grows on both sides of its centre
    // line. It must go down first, or it would cover the fill.
    c.Polyline(pts, w0 + outline * 2, w1 + outline * 2, Darker(fill, 0.55f));
    c.Polyline(pts, w0, w1, fill);
}

// Paints a trunk stub with five roots. The deep form forks higher (0.3 instead of 0.38 of s) and
// ends its three middle roots lower, which makes them visibly longer; the two outer roots keep
// their end points.
void PaintRoots(PaintSurface& c, float x, float y, float s, Color wood, bool deep) {
    // At least one pixel, so the outline survives at small icon sizes.
    const float out = std::max(1.0f, s * 0.025f);
    const float cx = x + s * 0.5f, top = y + s * 0.12f, fork = y + s * (deep ? 0.3f : 0.38f);
    // Stub of the trunk, then roots fanning down and out.
    const float bottom = deep ? 0.97f : 0.86f;
    // Fractions of s: dx is the sideways offset of the tip from the centre, end the tip's height
    // measured down from y, bend an extra sideways push on the middle point.
    struct Arm {
        float dx, end, bend, w;
    };
    const Arm arms[] = {{-0.44f, 0.6f, -0.1f, 0.11f}, {-0.26f, bottom, 0.04f, 0.12f}, {0.02f, bottom + 0.02f, -0.04f, 0.13f},
                        {0.24f, bottom - 0.03f, -0.05f, 0.12f}, {0.45f, 0.64f, 0.1f, 0.1f}};
    std::vector<std::vector<Pt>> strokes;
    for (const Arm& a : arms) {
        // The cap keeps the tips inside the square. It only matters for the middle root of the
        // deep form, where 0.97 + 0.02 = 0.99 is cut to 0.98.
        const float ex = cx + a.dx * s, ey = y + std::min(a.end, 0.98f) * s;
        // The middle point lies 45% of the way down but 55% of the way out, plus the bend, which
        // gives the root its kink. For the first arm that is -0.44 * 0.55 - 0.1 = -0.342 of s from
        // the centre.
        const float mx = cx + (a.dx * 0.55f + a.bend) * s, my = fork + (ey - fork) * 0.45f;
        strokes.push_back({{cx, fork}, {mx, my}, {ex, ey}});
    }
    // All root outlines, and then the stub's, are painted before any fill. Outlining and filling
    // one root at a time would draw dark edges across its neighbours where they meet at the fork.
    for (const auto& st : strokes) c.Polyline(st, s * 0.17f + out * 2, s * 0.03f + out * 2, Darker(wood, 0.6f));
    c.RoundRect(cx - s * 0.13f - out, top - out, s * 0.26f + out * 2, fork - top + s * 0.06f, s * 0.05f, Darker(wood, 0.6f));
    // Alternate roots are slightly lighter, so they can be told apart where they overlap.
    for (std::size_t i = 0; i < strokes.size(); ++i)
        c.Polyline(strokes[i], s * 0.17f, s * 0.03f, i % 2 ? wood : Lighter(wood, 0.08f));
    c.RoundRect(cx - s * 0.13f, top, s * 0.26f, fork - top + s * 0.05f, s * 0.05f, Lighter(wood, 0.12f));
    // Rootlets.
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        // Index 1 is the bend point, so this relies on every stroke having been stored as fork,
        // bend, tip in that order.
        const Pt m = strokes[i][1];
        // The first two arms lean left and send their rootlets left; the other three, including
        // the nearly central one, send them right.
        const float side = (i < 2) ? -1.0f : 1.0f;
        c.Polyline({m, {m.x + side * s * 0.1f, m.y + s * 0.1f}}, s * 0.035f, s * 0.01f, wood);
    }
    // A highlight down the stub.
    c.Line({cx - s * 0.04f, top + s * 0.04f}, {cx - s * 0.04f, fork}, s * 0.03f, WithAlpha(Lighter(wood, 0.5f), 0.7f));
    // A line of earth and a few blades of grass: what grows above them.
    c.RoundRect(x + s * 0.16f, top - s * 0.02f, s * 0.68f, s * 0.05f, s * 0.025f, Hex(0x5a3a1e, 0.9f));
    const Color grass = Hex(0x5cb83a), grassDark = Hex(0x2f6a1e);
    for (int k = -3; k <= 3; ++k) {
        // Blades lean away from the centre and get shorter towards the ends: 0.11 of s at k = 0,
        // and 0.11 - 3 * 0.012 = 0.074 at k = -3 and 3.
        const float bx = cx + k * s * 0.085f, lean = k * s * 0.025f, hgt = s * (0.11f - std::abs(k) * 0.012f);
        // The wider dark stroke under the green one serves as the blade's outline.
        c.Polyline({{bx, top}, {bx + lean, top - hgt}}, s * 0.05f, s * 0.012f, grassDark);
        c.Polyline({{bx, top}, {bx + lean, top - hgt}}, s * 0.03f, s * 0.006f, grass);
    }
}

void PaintBranch(PaintSurface& c, float x, float y, float s, Color wood, Color leaf) {
    const float out = std::max(1.0f, s * 0.022f);
    const std::vector<Pt> main = {{x + s * 0.12f, y + s * 0.88f}, {x + s * 0.45f, y + s * 0.55f}, {x + s * 0.86f, y + s * 0.16f}};
    // The twig starts exactly at the middle point of the main branch; move one and the other must
    // follow, or the twig comes loose.
    const std::vector<Pt> twig = {{x + s * 0.45f, y + s * 0.55f}, {x + s * 0.62f, y + s * 0.6f}, {x + s * 0.82f, y + s * 0.56f}};
    StrokeWithOutline(c, main, s * 0.12f, s * 0.04f, wood, out);
    StrokeWithOutline(c, twig, s * 0.06f, s * 0.025f, wood, out);
    // Leaf centres as fractions of s, with the tilt in radians.
    const struct {
        float px, py, ang;
    } leaves[] = {{0.32f, 0.48f, -0.9f}, {0.62f, 0.28f, -0.5f}, {0.78f, 0.44f, 0.4f}, {0.9f, 0.62f, 0.9f}, {0.58f, 0.46f, -2.2f}};
    for (const auto& l : leaves) {
        const float cx = x + l.px * s, cy = y + l.py * s;
        c.Ellipse(cx, cy, s * 0.12f + out, s * 0.06f + out, Darker(leaf, 0.5f), l.ang);
        c.Ellipse(cx, cy, s * 0.12f, s * 0.06f, leaf, l.ang);
        // The vein runs along the same angle as the leaf and reaches 0.09 of s each way, short of
        // the leaf's 0.12 half length, so it stays inside the leaf.
        c.Line({cx - std::cos(l.ang) * s * 0.09f, cy - std::sin(l.ang) * s * 0.09f},
               {cx + std::cos(l.ang) * s * 0.09f, cy + std::sin(l.ang) * s * 0.09f}, s * 0.012f, Darker(leaf, 0.35f));
    }
}

void PaintLiana(PaintSurface& c, float x, float y, float s) {
    const Color vine = Hex(0x5d8a2a), leaf = Hex(0x4caf50);
    std::vector<Pt> pts;
    // 25 points trace a little more than one full sine wave, since 6.5 is just above 2 pi. The
    // vine swings 0.22 of s to either side of the middle.
    for (int i = 0; i <= 24; ++i) {
        const float t = i / 24.0f;
        pts.push_back({x + s * (0.5f + 0.22f * std::sin(t * 6.5f)), y + s * (0.06f + 0.88f * t)});
    }
    StrokeWithOutline(c, pts, s * 0.07f, s * 0.04f, vine, std::max(1.0f, s * 0.02f));
    // Visits points 2, 6, 10, 14, 18 and 22, so six leaves. i / 4 then counts 0 to 5, and its
    // parity puts them on alternating sides.
    for (int i = 2; i < 24; i += 4) {
        const Pt p = pts[static_cast<std::size_t>(i)];
        const float side = (i / 4) % 2 ? 1.0f : -1.0f;
        const float cx = p.x + side * s * 0.1f, cy = p.y + s * 0.02f;
        c.Ellipse(cx, cy, s * 0.1f + 1.5f, s * 0.055f + 1.5f, Darker(leaf, 0.55f), side * 0.5f);
        c.Ellipse(cx, cy, s * 0.1f, s * 0.055f, i % 8 ? leaf : Lighter(leaf, 0.2f), side * 0.5f);
    }
    // A loop at the top where it hangs from.
    Mask m = c.NewMask();
    m.Ring(x + s * 0.5f, y + s * 0.08f, s * 0.06f, s * 0.035f);
    c.Fill(m, Darker(vine, 0.2f));
}

void PaintCone(PaintSurface& c, float x, float y, float s) {
    const Color scale = Hex(0x9a6434), dark = Hex(0x4a2a14);
    const float cx = x + s * 0.5f, cy = y + s * 0.55f, rx = s * 0.27f, ry = s * 0.38f;
    c.Ellipse(cx, cy, rx + s * 0.03f, ry + s * 0.03f, dark);
    // Smaller than the dark ellipse beneath it, which leaves a rim of 0.03 of s showing as the
    // outline.
    c.Ellipse(cx, cy, rx, ry, Darker(scale, 0.25f));
    // Scales in staggered rows, lighter towards the top-left light.
    for (int row = 0; row < 7; ++row) {
        // Row centres run from about 0.79 of ry above the middle to 0.81 of ry below it, so all
        // seven rows fall within the ellipse.
        const float ty = cy - ry + (row + 0.8f) * (2 * ry / 7.5f);
        // Half the ellipse's width at this height, from the ellipse equation. The first row gets
        // about 0.62 of rx. The max keeps the square root's argument from going negative.
        const float half = rx * std::sqrt(std::max(0.0f, 1 - std::pow((ty - cy) / ry, 2.0f)));
        // Rows alternate between three and four scales, and this is what staggers them.
        const int n = 3 + (row % 2);
        for (int k = 0; k < n; ++k) {
            // Centres of n equal slots across the row, so the half-slot margins keep the end
            // scales off the very edge.
            const float tx = cx - half + (k + 0.5f) * (2 * half / n);
            const float sz = s * 0.07f * (0.7f + 0.3f * half / rx);
            c.Ellipse(tx, ty, sz * 1.1f, sz * 0.8f, dark);
            // Raised a little above its dark base, so a shadowed lip shows under the scale. The
            // highlight depends on the row alone and falls from 0.15 at the top to about 0.02 at
            // the bottom.
            c.Ellipse(tx, ty - sz * 0.15f, sz, sz * 0.65f, Lighter(scale, 0.15f * (1 - row / 7.0f)));
        }
    }
    c.Line({cx, y + s * 0.05f}, {cx + s * 0.03f, cy - ry + s * 0.02f}, s * 0.05f, Hex(0x5a3a1a));
}

void PaintSoil(PaintSurface& c, float x, float y, float s, std::uint64_t seed) {
    const Color dirt = Hex(0x6b4423);
    Mask m = c.NewMask();
    m.Ellipse(x + s * 0.5f, y + s * 0.72f, s * 0.44f, s * 0.3f);
    // The ellipse reaches down to 1.02 of s; cutting away everything below 0.84 turns it into a
    // mound with a flat foot.
    Mask cut = c.NewMask();
    cut.RoundRect(x, y + s * 0.84f, s, s * 0.5f, 0);
    m.Subtract(cut);
    // A copy, because the sharp mask is still needed for the earth. Blurring spreads the copy
    // beyond the mound's edge, and the part that stays uncovered reads as a soft outline.
    Mask outline = m;
    outline.Blur(std::max(1, static_cast<int>(s * 0.02f)));
    c.Fill(outline, Hex(0x2a170a));
    c.Fill(m, [&](int px, int py) {
        // Dividing by s keeps about eight noise units across the subject at any size, so the
        // texture scales with the icon. The coordinates are those of the surface, so moving the
        // subject shifts the grain.
        const float n = Fbm(static_cast<std::uint32_t>(seed), px * 8.0f / s, py * 8.0f / s, 3);
        // 0 at the top of the mound (0.42 of s) and 1 at the flat foot (0.84). The noise then
        // shifts it by up to 0.3 either way, hence the clamp.
        const float t = (py - (y + s * 0.42f)) / (s * 0.42f);
        return Mix(Lighter(dirt, 0.25f), Darker(dirt, 0.3f), std::clamp(t + (n - 0.5f) * 0.6f, 0.0f, 1.0f));
    });
    c.RoundRect(x + s * 0.04f, y + s * 0.82f, s * 0.92f, s * 0.05f, s * 0.02f, Hex(0x3a220f));
    // The seed comes from the caller, so the same seed places the same pebbles each time.
    Rng rng(seed);
    for (int i = 0; i < 9; ++i) {
        // Each pebble takes its draws in the order x, y, radius. Adding or reordering draws
        // changes this pebble and the ones after it.
        const float px = x + s * rng.Range(0.18f, 0.82f), py = y + s * rng.Range(0.55f, 0.8f);
        const float r = s * rng.Range(0.02f, 0.045f);
        c.Ellipse(px, py, r * 1.2f, r, Hex(0xb9a48a));
        c.Ellipse(px - r * 0.3f, py - r * 0.3f, r * 0.5f, r * 0.35f, Hex(0xe0d2bf));
    }
}

void PaintCave(PaintSurface& c, float x, float y, float s) {
    const Color rock = Hex(0x8d8a84);
    const std::vector<Pt> hill = {{x + s * 0.04f, y + s * 0.9f}, {x + s * 0.12f, y + s * 0.5f}, {x + s * 0.3f, y + s * 0.28f},
                                  {x + s * 0.52f, y + s * 0.18f}, {x + s * 0.74f, y + s * 0.3f}, {x + s * 0.9f, y + s * 0.52f},
                                  {x + s * 0.96f, y + s * 0.9f}};
    Mask m = c.NewMask();
    m.Polygon(hill);
    // Blurred copy as a soft dark edge, while the sharp mask is kept for the rock itself.
    Mask edge = m;
    edge.Blur(std::max(1, static_cast<int>(s * 0.025f)));
    c.Fill(edge, Hex(0x2f2d2a));
    // The hill spans roughly 0.18 to 0.9 of s, so the blend factor stays between 0 and 1 without a
    // clamp.
    c.Fill(m, [&](int, int py) { return Mix(Lighter(rock, 0.3f), Darker(rock, 0.25f), (py - y) / s); });
    // Cracks and the dark mouth.
    c.Line({x + s * 0.3f, y + s * 0.34f}, {x + s * 0.36f, y + s * 0.46f}, s * 0.02f, Darker(rock, 0.4f));
    c.Line({x + s * 0.72f, y + s * 0.36f}, {x + s * 0.66f, y + s * 0.48f}, s * 0.02f, Darker(rock, 0.4f));
    Mask mouth = c.NewMask();
    // Centred on the ground line, so removing what lies below 0.9 leaves the upper half: an arch
    // 0.38 of s high.
    mouth.Ellipse(x + s * 0.5f, y + s * 0.9f, s * 0.22f, s * 0.38f);
    Mask below = c.NewMask();
    below.RoundRect(x, y + s * 0.9f, s, s, 0);
    mouth.Subtract(below);
    c.Fill(mouth, Hex(0x141210));
    // Painted last so the strip of ground hides the cut edges of both the hill and the mouth.
    c.RoundRect(x + s * 0.03f, y + s * 0.88f, s * 0.94f, s * 0.05f, s * 0.02f, Hex(0x4f6a34));
}

void PaintPillar(PaintSurface& c, float x, float y, float s) {
    const Color stone = Hex(0xa9b4bf);
    const float cx = x + s * 0.5f, w = s * 0.3f;
    c.RoundRect(cx - w / 2 - s * 0.03f, y + s * 0.2f, w + s * 0.06f, s * 0.72f, s * 0.03f, Hex(0x262f38));
    Mask body = c.NewMask();
    body.RoundRect(cx - w / 2, y + s * 0.22f, w, s * 0.68f, s * 0.02f);
    // Shading from light at the left edge to dark at the right makes the shaft look round. Edge
    // pixels may fall slightly outside 0 to 1, which ToByte absorbs by clamping.
    c.Fill(body, [&](int px, int) {
        const float t = (px - (cx - w / 2)) / w;
        return Mix(Lighter(stone, 0.35f), Darker(stone, 0.35f), t);
    });
    // Three grooves, at a quarter, half and three quarters of the shaft's width.
    for (int i = 1; i < 4; ++i) {
        const float fx = cx - w / 2 + w * i / 4.0f;
        c.Line({fx, y + s * 0.26f}, {fx, y + s * 0.86f}, s * 0.012f, WithAlpha(Darker(stone, 0.4f), 0.6f));
    }
    // The top and foot slabs are wider than the shaft and come after the grooves, covering the
    // shaft's ends.
    c.RoundRect(cx - w * 0.75f, y + s * 0.16f, w * 1.5f, s * 0.08f, s * 0.02f, Lighter(stone, 0.2f));
    c.RoundRect(cx - w * 0.8f, y + s * 0.86f, w * 1.6f, s * 0.08f, s * 0.02f, Darker(stone, 0.15f));
    // The charge it holds.
    c.Glow(cx, y + s * 0.12f, s * 0.22f, Hex(0xfff3a0, 0.9f));
    c.Circle(cx, y + s * 0.12f, s * 0.06f, Hex(0xfffbe0));
}

void PaintPipes(PaintSurface& c, float x, float y, float s) {
    const Color wood = Hex(0xb07a45), dark = Hex(0x4a2c12);
    const float t = s * 0.2f;
    // Horizontal run, then an elbow down.
    c.RoundRect(x + s * 0.06f - 2, y + s * 0.22f - 2, s * 0.64f + 4, t + 4, t * 0.3f, dark);
    c.RoundRect(x + s * 0.54f - 2, y + s * 0.22f - 2, t + 4, s * 0.58f + 4, t * 0.3f, dark);
    Mask h = c.NewMask();
    h.RoundRect(x + s * 0.06f, y + s * 0.22f, s * 0.64f, t, t * 0.3f);
    // The horizontal run is shaded from top to bottom and the vertical one from left to right,
    // each across its own thickness t, so both look like cylinders.
    c.Fill(h, [&](int, int py) { return Mix(Lighter(wood, 0.3f), Darker(wood, 0.25f), (py - (y + s * 0.22f)) / t); });
    Mask v = c.NewMask();
    v.RoundRect(x + s * 0.54f, y + s * 0.22f, t, s * 0.58f, t * 0.3f);
    c.Fill(v, [&](int px, int) { return Mix(Lighter(wood, 0.3f), Darker(wood, 0.25f), (px - (x + s * 0.54f)) / t); });
    // Iron bands and wood grain.
    for (float bx : {0.16f, 0.4f})
        c.RoundRect(x + s * bx, y + s * 0.2f, s * 0.05f, t + s * 0.04f, s * 0.01f, Hex(0x3d3d44));
    for (float by : {0.5f, 0.72f})
        c.RoundRect(x + s * 0.52f, y + s * by, t + s * 0.04f, s * 0.05f, s * 0.01f, Hex(0x3d3d44));
    // The dark ellipse sits at the lower end of the vertical run, centred on it (0.54 + half of
    // 0.2 = 0.64), and reads as the pipe's open mouth.
    c.Ellipse(x + s * 0.64f, y + s * 0.81f, t * 0.5f, t * 0.18f, Hex(0x2a1a0a));
    c.Line({x + s * 0.1f, y + s * 0.27f}, {x + s * 0.5f, y + s * 0.27f}, s * 0.012f, WithAlpha(Lighter(wood, 0.5f), 0.7f));
}

void PaintFog(PaintSurface& c, float x, float y, float s) {
    // Pines half lost in soft drifting mist.
    const struct {
        float px, top, half;
        std::uint32_t color;
    } pines[] = {{0.28f, 0.14f, 0.2f, 0x46565c}, {0.72f, 0.2f, 0.18f, 0x46565c}, {0.5f, 0.06f, 0.24f, 0x2c3a40}};
    for (const auto& p : pines) {
        const float cx = x + s * p.px;
        c.Polygon({{cx, y + s * p.top}, {cx + s * p.half, y + s * 0.84f}, {cx - s * p.half, y + s * 0.84f}}, Hex(p.color));
    }
    for (int band = 0; band < 3; ++band) {
        // One mask per band: its three ellipses overlap, and merging them by maximum before
        // filling keeps the mist even where separate fills would add up.
        Mask m = c.NewMask();
        // Bands sit at 0.42, 0.62 and 0.82 of s and grow more opaque downwards (0.7, 0.8, 0.9).
        // The lowest one veils the straight base of the trees at 0.84.
        const float by = y + s * (0.42f + band * 0.2f);
        for (int k = 0; k < 3; ++k) m.Ellipse(x + s * (0.25f + k * 0.25f + (band % 2) * 0.08f), by, s * 0.22f, s * 0.07f);
        m.Blur(std::max(1, static_cast<int>(s * 0.03f)));
        c.Fill(m, Hex(0xeef3f6, 0.7f + band * 0.1f));
    }
}

void PaintEmpty(PaintSurface& c, float x, float y, float s) {
    const float cx = x + s / 2, cy = y + s / 2, r = s * 0.32f;
    for (int i = 0; i < 12; ++i) {
        // Each dash covers 0.3 of the roughly 0.52 radians between starts, leaving the gaps of a
        // dashed ring. It is a straight chord, which passes for an arc at this length.
        const float a0 = i * 6.2831853f / 12, a1 = a0 + 0.3f;
        c.Line({cx + std::cos(a0) * r, cy + std::sin(a0) * r}, {cx + std::cos(a1) * r, cy + std::sin(a1) * r}, s * 0.06f,
               Hex(0xd0d4d8));
    }
}

} // namespace

// Unlike the painters above, this takes the centre of the figure, not the upper left corner of its
// square.
void PaintWisp(PaintSurface& c, float cx, float cy, float s, Color body) {
    // A will-o'-wisp: a soft glow, a flame-tipped body and two small eyes.
    c.Glow(cx, cy, s * 0.62f, WithAlpha(body, 0.55f));
    const std::vector<Pt> flame = {{cx, cy - s * 0.5f},          {cx + s * 0.12f, cy - s * 0.28f}, {cx + s * 0.3f, cy - s * 0.05f},
                                   {cx + s * 0.3f, cy + s * 0.14f}, {cx + s * 0.2f, cy + s * 0.3f},  {cx, cy + s * 0.36f},
                                   {cx - s * 0.2f, cy + s * 0.3f},  {cx - s * 0.3f, cy + s * 0.14f}, {cx - s * 0.3f, cy - s * 0.05f},
                                   {cx - s * 0.1f, cy - s * 0.22f}};
    Mask m = c.NewMask();
    m.Polygon(flame);
    // The round belly joins the flame in the same mask, so the two merge into one shape with no
    // seam or doubled edge.
    m.Circle(cx, cy + s * 0.08f, s * 0.3f);
    c.Fill(m, [&](int px, int py) {
        // White at a point a little below the centre, fading to the body colour half of s away.
        // The flame's tip is 0.62 of s from that point, so the clamp is needed there.
        const float d = Dist(px - cx, py - (cy + s * 0.12f)) / (s * 0.5f);
        return Mix(Hex(0xffffff), body, std::clamp(d, 0.0f, 1.0f));
    });
    c.Ellipse(cx - s * 0.1f, cy + s * 0.1f, s * 0.045f, s * 0.07f, Hex(0x1b2a3a));
    c.Ellipse(cx + s * 0.1f, cy + s * 0.1f, s * 0.045f, s * 0.07f, Hex(0x1b2a3a));
    // Both glints are shifted up and to the right of their eye's centre, as if lit from one side.
    c.Circle(cx - s * 0.09f, cy + s * 0.08f, s * 0.015f, Hex(0xffffff));
    c.Circle(cx + s * 0.11f, cy + s * 0.08f, s * 0.015f, Hex(0xffffff));
}

void PaintIconTile(PaintSurface& c, float x, float y, float s, Color tint) {
    // The tile's shape is the same for every icon of a size: its masks are made
    // once and only coloured per icon.
    struct Shape {
        Mask outer, inner, gloss;
        std::vector<float> shade; // 0 at the light spot, 1 at the far corners
    };
    using Key = std::tuple<int, int, float, float, float>;
    // Per thread, so no lock is needed, though each thread builds its own shapes. Entries stay for
    // the life of the thread, and each holds three masks and a float per pixel of the surface.
    thread_local std::map<Key, Shape> shapes;
    // Must hold everything the masks and shade depend on, surface size included, as they cover the
    // whole surface. The tint is left out because it is applied afterwards. Floats are compared
    // exactly, so a slightly different position makes a new entry.
    const Key key{c.Width(), c.Height(), x, y, s};
    auto it = shapes.find(key);
    if (it == shapes.end()) {
        const float r = s * 0.22f, border = std::max(1.5f, s * 0.025f);
        Shape sh{c.NewMask(), c.NewMask(), c.NewMask(), std::vector<float>(static_cast<std::size_t>(c.Width()) * c.Height())};
        sh.outer.RoundRect(x, y, s, s, r);
        // Reducing the corner radius by the border width keeps the border equally thick around the
        // corners.
        sh.inner.RoundRect(x + border, y + border, s - border * 2, s - border * 2, r - border);
        sh.gloss.Ellipse(x + s * 0.5f, y + s * 0.12f, s * 0.42f, s * 0.16f);
        // The light spot is centred but above the middle. The bottom corners are about 0.8 of s
        // away, beyond the 0.75 divisor, so they clamp to 1, while the top corners reach about
        // 0.84.
        const float cx = x + s * 0.5f, cy = y + s * 0.38f;
        for (int py = 0; py < c.Height(); ++py)
            for (int px = 0; px < c.Width(); ++px)
                sh.shade[static_cast<std::size_t>(py) * c.Width() + px] = std::clamp(Dist(px - cx, py - cy) / (s * 0.75f), 0.0f, 1.0f);
        it = shapes.emplace(key, std::move(sh)).first;
    }
    const Shape& sh = it->second;
    // The full tile is filled dark and the inner one painted over it; what stays visible is the
    // border.
    c.Fill(sh.outer, Darker(tint, 0.45f));
    const Color light = Lighter(tint, 0.28f), dark = Darker(tint, 0.22f);
    const int w = c.Width();
    // The index must use the width the shade was built with. That holds because the width is part
    // of the key.
    c.Fill(sh.inner, [&](int px, int py) { return Mix(light, dark, sh.shade[static_cast<std::size_t>(py) * w + px]); });
    c.Fill(sh.gloss, WithAlpha(Hex(0xffffff), 0.14f));
}

// Draws a badge centred on (cx, cy): an offset shadow, a ring in a darker shade of the given
// colour, a pale disc and the emoji. The disc's 0.88 radius leaves a ring 0.12 of r wide.
void PaintBadge(PaintSurface& c, ArtKit& kit, std::string_view emoji, float cx, float cy, float r,
                Color ring) {
    c.Circle(cx, cy + r * 0.12f, r * 1.04f, Hex(0x000000, 0.3f));
    c.Circle(cx, cy, r, Darker(ring, 0.35f));
    c.Circle(cx, cy, r * 0.88f, Hex(0xfbfaf5));
    // The size is truncated to whole pixels and is at least 4. With r = 22 it is 31, and the emoji
    // is centred from that rounded size.
    const int gs = std::max(4, static_cast<int>(r * 1.45f));
    if (auto g = kit.Emoji(emoji, gs)) c.Draw(*g, cx - gs / 2.0f, cy - gs / 2.0f, static_cast<float>(gs), static_cast<float>(gs));
    else c.Circle(cx, cy, r * 0.4f, Darker(ring, 0.2f));
}

// Lists the emoji the recipes use, once each and in table order. The views point at string
// literals, so they outlive the returned vector. Drawn shapes and the kit's fallback discs do not
// appear here.
std::vector<std::string_view> IconEmoji() {
    std::vector<std::string_view> out;
    for (const Recipe& r : Recipes())
        for (const char* e : {r.glyph, r.partner, r.badge})
            if (e && std::find(out.begin(), out.end(), std::string_view(e)) == out.end()) out.emplace_back(e);
    return out;
}

namespace {

// An emoji, recoloured when asked, with a soft shadow under it.
void PaintGlyph(PaintSurface& c, ArtKit& kit, const char* emoji, std::uint32_t recolor, float x, float y,
                float s, bool shadow, Color fallback) {
    // The kit is asked for a whole-pixel size, and the result is then drawn into the exact square
    // s, so at ordinary sizes the rescaling is slight.
    const int gs = std::max(4, static_cast<int>(std::lround(s)));
    auto g = kit.Emoji(emoji, gs);
    // Without the emoji, a two-tone disc from the fallback colour marks the place, and the caller
    // goes on with its other layers.
    if (!g) {
        c.Circle(x + s / 2, y + s / 2, s * 0.36f, Darker(fallback, 0.4f));
        c.Circle(x + s / 2, y + s / 2, s * 0.3f, Lighter(fallback, 0.3f));
        return;
    }
    // Has to happen before Draw, which copies the glyph's pixels to the surface as they are.
    if (recolor) Recolor(*g, Hex(recolor));
    // Laid down before the glyph so that only its offset, blurred rim shows. The blur is a
    // fortieth of the size but at least 1: 3 for a 128 pixel glyph.
    if (shadow) c.Shadow(*g, x, y, s, s, 0, s * 0.04f, std::max(1, gs / 40), Hex(0x000000, 0.45f));
    c.Draw(*g, x, y, s, s);
}

// Picks the painter from the shape, but some colours from the recipe's name. Renaming such a
// recipe silently gives it the default colours, and renaming the soil one changes its texture and
// pebbles.
void PaintDrawn(PaintSurface& c, const Recipe& r, float x, float y, float s) {
    switch (r.drawn) {
    case Drawn::Empty: PaintEmpty(c, x, y, s); break;
    case Drawn::Roots:
        PaintRoots(c, x, y, s, r.name == "PurifyingRoots" ? Hex(0xd8c7a0) : r.name == "RootCore" ? Hex(0xa0703f) : Hex(0x8b5a2b),
                   false);
        break;
    case Drawn::DeepRoots: PaintRoots(c, x, y, s, Hex(0x7a4a22), true); break;
    case Drawn::Branch:
        PaintBranch(c, x, y, s, r.name == "FireBranch" ? Hex(0x8a3a1a) : Hex(0x7a4f2a),
                    r.name == "FireBranch" ? Hex(0xff9a3c) : r.name == "EternalFlameBranch" ? Hex(0xffc86a) : Hex(0x6cc04a));
        break;
    case Drawn::Liana: PaintLiana(c, x, y, s); break;
    case Drawn::Cone: PaintCone(c, x, y, s); break;
    case Drawn::Soil: PaintSoil(c, x, y, s, HashName(r.name)); break;
    case Drawn::Cave: PaintCave(c, x, y, s); break;
    case Drawn::Wisp:
        if (r.extra == Extra::TripleWisp) {
            // Two small wisps behind and a larger one last, so it overlaps them. PaintWisp takes
            // centres, hence the offsets.
            PaintWisp(c, x + s * 0.27f, y + s * 0.42f, s * 0.42f, Hex(0x7fe3ff));
            PaintWisp(c, x + s * 0.73f, y + s * 0.42f, s * 0.42f, Hex(0xa8ffb0));
            PaintWisp(c, x + s * 0.5f, y + s * 0.62f, s * 0.5f, Hex(0x8ff0e0));
        } else {
            PaintWisp(c, x + s * 0.5f, y + s * 0.52f, s, Hex(0x8ff0e0));
        }
        break;
    case Drawn::Pillar: PaintPillar(c, x, y, s); break;
    case Drawn::Pipes: PaintPipes(c, x, y, s); break;
    case Drawn::Fog: PaintFog(c, x, y, s); break;
    case Drawn::None: break;
    }
}

// Composes a whole subject in the square. The big flag only switches the glyph shadows on; the
// layout is the same either way.
void PaintSubject(PaintSurface& c, ArtKit& kit, const Recipe& r, float x, float y, float s, bool big) {
    const Color tile = Hex(r.tile);
    const bool hasBadge = r.badge != nullptr;
    // Leave the badge corner free: the subject shifts up-left and shrinks a little.
    const float main = hasBadge ? s * 0.84f : s * 0.92f;
    // With s = 100 and no badge the subject spans 4 to 96. With a badge it is 84 wide and moved by
    // 4, so it spans 4 to 88 and leaves the lower right corner freer.
    float mx = x + (s - main) / 2 - (hasBadge ? s * 0.04f : 0), my = y + (s - main) / 2 - (hasBadge ? s * 0.04f : 0);

    // Glows come before the subject so that they shine from behind it.
    if (r.extra == Extra::DarkGlow) c.Glow(x + s / 2, y + s / 2, s * 0.5f, Hex(0xb070ff, 0.7f));
    if (r.extra == Extra::CoreGlow) c.Glow(x + s / 2, y + s * 0.42f, s * 0.5f, Hex(0xffd36a, 0.6f));

    if (r.partner) {
        // Two subjects: the partner behind at upper left, the main one in front at lower right.
        const float ps = s * 0.62f;
        PaintGlyph(c, kit, r.partner, r.recolor, x + s * 0.02f, y + s * 0.02f, ps, big, tile);
        const float fs = s * 0.68f;
        // With s = 100 the front glyph is 68 wide and starts at (30, 30), or at (22, 24) when a
        // badge needs room. Only mx and my are changed, not main, so the face and core steps below
        // would be off here; no recipe pairs them with a partner.
        mx = x + s - fs - s * 0.02f - (hasBadge ? s * 0.08f : 0);
        my = y + s - fs - s * 0.02f - (hasBadge ? s * 0.06f : 0);
        PaintGlyph(c, kit, r.glyph, r.recolor, mx, my, fs, big, tile);
    } else if (r.drawn != Drawn::None && r.glyph) {
        // A drawn base with an emoji on it (a flame at the branch tip).
        PaintDrawn(c, r, mx, my, main);
        // Recolouring applies to the emoji alone; the drawn base has its own colours.
        // EternalFlameBranch is the one recipe that takes this path.
        const float fs = main * 0.55f;
        PaintGlyph(c, kit, r.glyph, r.recolor, mx + main * 0.5f, my - main * 0.04f, fs, big, tile);
    } else if (r.drawn != Drawn::None) {
        PaintDrawn(c, r, mx, my, main);
    } else {
        // Handled in this branch only, so speed lines need a recipe with a plain emoji and no
        // partner. The lines come first and the glyph moves right by 0.1 of s to make room,
        // covering their inner ends if they meet.
        if (r.extra == Extra::SpeedLines) {
            for (int i = 0; i < 3; ++i) {
                const float ly = y + s * (0.38f + i * 0.13f);
                c.Line({x + s * 0.04f, ly}, {x + s * (0.28f - (i % 2) * 0.06f), ly}, s * 0.05f, Hex(0xffffff, 0.85f));
            }
            mx += s * 0.1f;
        }
        PaintGlyph(c, kit, r.glyph, r.recolor, mx, my, main, big, tile);
    }

    // The second half of the effect: the core itself goes on top of the roots, measured from the
    // shifted subject rather than the full square.
    if (r.extra == Extra::CoreGlow) {
        const float cx = mx + main * 0.5f, cy = my + main * 0.42f;
        c.Glow(cx, cy, main * 0.36f, Hex(0xfff0a0, 0.95f));
        c.Circle(cx, cy, main * 0.13f, Hex(0xffb020));
        c.Circle(cx - main * 0.035f, cy - main * 0.035f, main * 0.05f, Hex(0xfffbe8));
    }
    if (r.extra == Extra::Eyes) {
        // A face in the canopy: the tree is awake.
        const float ex = mx + main * 0.5f, ey = my + main * 0.34f, er = main * 0.1f;
        // Each eye is stacked dark rim, pale white, pupil. The pupils are offset the same way on
        // both sides, so the eyes look in one direction.
        for (float side : {-1.0f, 1.0f}) {
            c.Ellipse(ex + side * main * 0.13f, ey, er * 1.05f, er * 1.25f, Hex(0x1d2a12));
            c.Ellipse(ex + side * main * 0.13f, ey, er * 0.8f, er, Hex(0xfffde8));
            c.Circle(ex + side * main * 0.13f + er * 0.15f, ey + er * 0.2f, er * 0.45f, Hex(0x1d1d1d));
        }
        c.Polyline({{ex - main * 0.1f, ey + main * 0.16f}, {ex, ey + main * 0.2f}, {ex + main * 0.1f, ey + main * 0.16f}},
                   main * 0.035f, main * 0.035f, Hex(0x2a1a0a));
    }
    // Last, so nothing covers the badge. Its centre at 0.77 and radius of 0.22 bring the ring to
    // 0.99 of s.
    if (hasBadge) PaintBadge(c, kit, r.badge, x + s * 0.77f, y + s * 0.77f, s * 0.22f, tile);
}

} // namespace

// Adds the subject, with shadows but without a tile, to a surface the caller owns. An unknown name
// leaves the surface unchanged.
void PaintResourceSubject(PaintSurface& c, ArtKit& kit, std::string_view name, float x, float y, float s) {
    if (const Recipe* r = Find(name)) PaintSubject(c, kit, *r, x, y, s, true);
}

// Renders onto a new transparent square and hands its bitmap over. Small icons get neither tile
// nor shadows and use the full square.
Bitmap MakeResourceIcon(ArtKit& kit, std::string_view name, int size, bool big) {
    PaintSurface c(size, size);
    const Recipe* r = Find(name);
    if (!r) {
        PaintEmpty(c, 0, 0, static_cast<float>(size));
        return c.Take();
    }
    const float s = static_cast<float>(size);
    if (big) {
        PaintIconTile(c, 0, 0, s, Hex(r->tile));
        // The 8% margin keeps the subject clear of the tile's border: at size 100 it occupies 8 to
        // 92.
        PaintSubject(c, kit, *r, s * 0.08f, s * 0.08f, s * 0.84f, true);
    } else {
        PaintSubject(c, kit, *r, 0, 0, s, false);
    }
    return c.Take();
}

} // namespace Verdalune::Art
