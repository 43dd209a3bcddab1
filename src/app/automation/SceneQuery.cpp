/*
 * Answers questions about the live scene for the protocol: which active objects a path names, how
 * the tree looks as JSON, what text an object shows and where a tap on it lands. Searches and
 * trees walk from the roots and stop at inactive objects. Alpha and raycast blocking are gathered
 * upwards through the parents' canvas groups. TapPointOf brings the layout up to date itself;
 * UiTree reads the rects as they stand, so its caller lays out the canvases first.
 */
#include "app/automation/SceneQuery.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <unordered_map>

namespace Verdalune::App::Automation {

namespace {

using Engine::GameObject;

constexpr float kInvisibleAlpha = 0.001f; // the canvas draws nothing at or below this

// Gives at least one name, and keeps empty ones so that CheckPath can refuse them: "a//b" gives
// "a", "" and "b". The views point into path, which must outlive them.
std::vector<std::string_view> SplitNames(std::string_view path) {
    std::vector<std::string_view> names;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        names.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return names;
}

// Compares from the last name upwards, so "Panel/Buy" matches Root/Panel/Buy and the parents above
// Panel are not looked at. A path with more names than the object has ancestors runs out of
// parents and fails.
bool Matches(const GameObject& object, const std::vector<std::string_view>& names) {
    const GameObject* o = &object;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!o) return false;
        if (*it != "*" && *it != o->name()) return false;
        o = o->parent();
    }
    return true;
}

// Parents come before their children. The walk goes on below a match, so with "*" an object and
// its descendants are both found.
void Collect(GameObject& o, const std::vector<std::string_view>& names, std::vector<GameObject*>& out) {
    if (!o.activeInHierarchy()) return;
    if (Matches(o, names)) out.push_back(&o);
    for (std::size_t i = 0; i < o.childCount(); ++i) Collect(o.GetChild(i), names, out);
}

const Engine::RectTransform* RectOf(const GameObject& o) {
    return dynamic_cast<const Engine::RectTransform*>(&o.transform());
}

// Enabled groups multiply up to the root: 0.5 on the object and 0.5 on a parent give 0.25. The
// colours of images and texts do not count here.
float EffectiveAlpha(const GameObject& object) {
    float alpha = 1;
    for (const GameObject* o = &object; o; o = o->parent())
        for (Engine::CanvasGroup* g : o->GetComponents<Engine::CanvasGroup>())
            if (g->enabled()) alpha *= g->alpha();
    return alpha;
}

// One enabled group that lets raycasts through, on the object or above it, is enough for false.
bool BlocksRaycasts(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        for (Engine::CanvasGroup* g : o->GetComponents<Engine::CanvasGroup>())
            if (g->enabled() && !g->blocksRaycasts()) return false;
    return true;
}

// Takes taps: a widget that takes clicks and would act on them.
bool TakesTaps(const GameObject& object) {
    if (!BlocksRaycasts(object)) return false;
    // A widget that is disabled or not interactable is skipped, not final: a later component may
    // still take the tap.
    for (Engine::Component* c : object.Components()) {
        auto* target = dynamic_cast<Engine::PointerTarget*>(c);
        if (!target || !c->isActiveAndEnabled() || !target->TakesClicks()) continue;
        if (auto* s = dynamic_cast<Engine::Selectable*>(c); s && !s->IsInteractable()) continue;
        return true;
    }
    return false;
}

Json ProtocolRect(const Engine::Rect& r) {
    // The protocol's y is the top edge measured downwards: a rect at world y 100 with height 50 on
    // the 1920 high canvas gets 1920 - 150 = 1770.
    return Json(Json::Array{Json(r.x), Json(Engine::Renderer::ReferenceCanvas.y - (r.y + r.height)), Json(r.width),
                            Json(r.height)});
}

Engine::Text* OwnText(const GameObject& o) {
    Engine::Text* t = o.GetComponent<Engine::Text>();
    return t && t->enabled() ? t : nullptr;
}

// The order things are drawn in (later is on top): canvases by their order, each tree depth first.
class DrawOrder {
public:
    // Later canvases continue the numbering, so ranks compare across canvases.
    explicit DrawOrder(Engine::Scene& scene) {
        for (Engine::Canvas* c : Engine::Canvas::All(scene)) Walk(c->gameObject());
    }
    std::optional<int> RankOf(const GameObject& o) const {
        auto it = rank_.find(&o);
        if (it == rank_.end()) return std::nullopt;
        return it->second.first;
    }
    // The last rank inside the object's subtree.
    std::optional<int> EndOf(const GameObject& o) const {
        auto it = rank_.find(&o);
        if (it == rank_.end()) return std::nullopt;
        return it->second.second;
    }

private:
    // Numbers an object before its children and returns the last rank of the subtree. A with
    // children B (holding C) and D gets A 0 to 3, B 1 to 2, C 2, D 3. An inactive child takes no
    // number and returns the last one given, which leaves the parent's end as it was.
    int Walk(const GameObject& o) {
        if (!o.activeInHierarchy()) return next_ - 1;
        const int mine = next_++;
        int end = mine;
        for (std::size_t i = 0; i < o.childCount(); ++i) end = std::max(end, Walk(o.GetChild(i)));
        rank_[&o] = {mine, end};
        return end;
    }
    std::unordered_map<const GameObject*, std::pair<int, int>> rank_;
    int next_ = 0;
};

} // namespace

std::optional<std::string> CheckPath(std::string_view path) {
    if (path.empty()) return std::string("the path is empty");
    for (std::string_view name : SplitNames(path))
        if (name.empty()) return std::string("the path has an empty name in it (two '/' in a row, or one at an end)");
    return std::nullopt;
}

std::vector<GameObject*> FindObjects(Engine::Scene& scene, std::string_view path) {
    std::vector<GameObject*> out;
    // A value here is an error text, so a malformed path finds nothing.
    if (CheckPath(path)) return out;
    const auto names = SplitNames(path);
    for (std::size_t i = 0; i < scene.rootCount(); ++i) Collect(scene.GetRoot(i), names, out);
    return out;
}

Json UiTree(GameObject& object) {
    Json node = Json::MakeObject();
    node.Set("name", object.name());
    node.Set("path", object.Path());
    const float alpha = EffectiveAlpha(object);
    if (const Engine::RectTransform* rt = RectOf(object)) {
        node.Set("rect", ProtocolRect(rt->WorldRect()));
        // Being inside the canvas is not enough: an alpha of 0.001 or less counts as not visible.
        node.Set("visible", Engine::Canvas::VisibleArea(object).has_value() && alpha > kInvisibleAlpha);
    } else {
        node.Set("rect", nullptr);
        node.Set("visible", false);
    }
    node.Set("alpha", alpha);
    node.Set("interactable", TakesTaps(object));
    if (Engine::Text* t = OwnText(object)) {
        node.Set("text", Engine::StripRichText(t->text()));
        node.Set("rich", t->text());
    }
    if (auto* image = object.GetComponent<Engine::Image>(); image && image->enabled() && image->sprite()) {
        // A sprite with neither atlas nor name gets no "sprite" key, just as an object without an
        // enabled label gets no "text" or "rich".
        if (!image->spriteAtlas().empty() || !image->spriteName().empty())
            node.Set("sprite", image->spriteAtlas() + ":" + image->spriteName());
    }
    Json children = Json::MakeArray();
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        GameObject& child = object.GetChild(i);
        if (child.activeInHierarchy()) children.Push(UiTree(child));
    }
    node.Set("children", std::move(children));
    return node;
}

Json UiTree(Engine::Scene& scene) {
    Json roots = Json::MakeArray();
    for (std::size_t i = 0; i < scene.rootCount(); ++i) {
        GameObject& root = scene.GetRoot(i);
        if (root.activeInHierarchy()) roots.Push(UiTree(root));
    }
    return roots;
}

std::optional<ShownText> TextOf(GameObject& object) {
    Engine::Text* t = OwnText(object);
    // A disabled label of the object's own counts as none, and disabled ones inside it are passed
    // over too.
    if (!t)
        for (Engine::Text* inside : object.GetComponentsInChildren<Engine::Text>())
            if (inside->enabled()) {
                t = inside;
                break;
            }
    if (!t) return std::nullopt;
    return ShownText{t->text(), Engine::StripRichText(t->text())};
}

TapPoint TapPointOf(GameObject& object) {
    TapPoint out;
    const std::string path = "'" + object.Path() + "'";
    if (!RectOf(object)) {
        out.error = path + " is not an interface object (it has no rect on a canvas)";
        return out;
    }
    Engine::Scene& scene = object.scene();
    // Visible area and raycast both depend on current rects, so the layout comes before them.
    for (Engine::Canvas* c : Engine::Canvas::All(scene)) c->UpdateLayout();
    const std::optional<Engine::Rect> area = Engine::Canvas::VisibleArea(object);
    if (!area) {
        out.error = path + " has no visible part (off screen, or clipped by a mask or a scroll view)";
        return out;
    }
    if (EffectiveAlpha(object) <= kInvisibleAlpha) {
        out.error = path + " is fully transparent (its canvas groups)";
        return out;
    }
    // The centre of the visible part, not of the whole rect: a button clipped to its left 50 units
    // is tapped 25 units in.
    const Engine::Vector2 centre = area->center();
    if (GameObject* hit = Engine::Canvas::RaycastAll(scene, centre); hit && !hit->IsChildOf(object)) {
        // Something hit that is drawn over the object covers it; what lies beneath only takes a tap that passes through.
        const DrawOrder order(scene);
        const auto hitRank = order.RankOf(*hit);
        const auto end = order.EndOf(object);
        // With the object's subtree at ranks 5 to 8, a hit at 12 covers it, while a hit at 3 lies
        // beneath and the point is accepted. A hit without a rank does not count as cover.
        if (hitRank && (!end || *hitRank > *end)) {
            out.error = "the centre of " + path + " is covered by '" + hit->Path() + "'";
            return out;
        }
    }
    out.world = centre;
    return out;
}

// Unlike the overload above, the first Selectable or click-taking target decides, even with a no,
// and the groups' raycast blocking is left out. Null gives false, so the taker of a press can be
// passed as it is.
bool TakesTaps(const Engine::GameObject* o) {
    if (!o) return false;
    for (Engine::Component* c : o->Components()) {
        if (auto* s = dynamic_cast<Engine::Selectable*>(c)) return s->isActiveAndEnabled() && s->IsInteractable();
        if (auto* t = dynamic_cast<Engine::PointerTarget*>(c); t && t->TakesClicks()) return c->isActiveAndEnabled();
    }
    return false;
}

Engine::Vector2 ProtocolToWorld(double x, double y) {
    // The flip is its own inverse: 420 becomes 1500, and 1500 becomes 420.
    return {static_cast<float>(x), static_cast<float>(Engine::Renderer::ReferenceCanvas.y - y)};
}

// An offset has no origin to move, so just the sign of y turns: 300 down is -300.
Engine::Vector2 ProtocolOffsetToWorld(double dx, double dy) { return {static_cast<float>(dx), static_cast<float>(-dy)}; }

} // namespace Verdalune::App::Automation
