/*
 * Draws a scene's interface trees, finds what lies under a point and turns the frame's pointer
 * events into calls on widgets. Drawing and hit-testing both visit an object before its children
 * and hand clip and group rules down by value, so the last graphic to match a point is the one
 * drawn on top. Enabled canvases register in a per-scene record, which also holds the press under
 * way and the object last pressed. The widgets for click and drag are picked at the press and kept
 * until the release. The walks read rects as layout left them, so layout has to run first.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <optional>

namespace Verdalune::Engine {

namespace {

// Passed down by value, so a mask narrows the clip for its own subtree and leaves siblings alone.
// While `active` is false nothing clips and `rect` means nothing.
struct Clip {
    bool active = false;
    Rect rect;
};

// The comparisons are strict: rects that merely share an edge do not overlap.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Disjoint rects give a size of 0, not a negative one: spans 0..10 and 20..30 give a start of 20
// and a width of 0, which Overlaps then rejects against either span.
Rect Intersect(const Rect& a, const Rect& b) {
    const float l = std::max(a.x, b.x), bt = std::max(a.y, b.y);
    const float r = std::min(a.x + a.width, b.x + b.width), t = std::min(a.y + a.height, b.y + b.height);
    return {l, bt, std::max(0.0f, r - l), std::max(0.0f, t - bt)};
}

bool ActiveMask(const GameObject& o) {
    auto* mask = o.GetComponent<RectMask2D>();
    return mask && mask->enabled();
}

// Narrows the clip to the object's rect when it carries an enabled mask.
bool EnterMask(const GameObject& o, const RectTransform* rt, Clip& clip) {
    // On false the clip is unchanged. True also tells the caller that `rt` is not null.
    if (!rt || !ActiveMask(o)) return false;
    const Rect w = rt->WorldRect();
    clip.rect = clip.active ? Intersect(clip.rect, w) : w;
    clip.active = true;
    return true;
}

// The widgets' looks for their state, as drawing sets them, without drawing.
void RefreshLooks(GameObject& o, bool interactable) {
    // Opacity is not looked at here, so a faded-out widget has its look refreshed too, while
    // DrawTree returns before reaching it.
    if (!o.activeInHierarchy()) return;
    for (CanvasGroup* g : o.GetComponents<CanvasGroup>())
        if (g->enabled()) interactable = interactable && g->interactable();
    if (o.componentKinds() & UiKind::Selectable)
        for (Component* c : o.Components())
            if (auto* s = ComponentAs<Selectable>(c)) s->RefreshLook(interactable);
    for (std::size_t i = 0; i < o.childCount(); ++i) RefreshLooks(o.GetChild(i), interactable);
}

// The object's graphics come first, then its children in order, which puts children over parents
// and later siblings over earlier ones.
void DrawTree(GameObject& o, Renderer& renderer, float alpha, bool interactable, Clip clip) {
    if (!o.activeInHierarchy()) return;
    for (CanvasGroup* g : o.GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        // Nested groups multiply: 0.5 inside 0.5 draws at 0.25. A disabled group changes neither
        // opacity nor interactability.
        alpha *= g->alpha();
        interactable = interactable && g->interactable();
    }
    // Leaving before PushClip keeps pushes and pops paired.
    if (alpha <= 0.001f) return; // nothing of it shows
    auto* rt = ComponentAs<RectTransform>(&o.transform());
    const bool masks = EnterMask(o, rt, clip);
    // The rect pushed is already cut by the masks above, and is turned to the renderer's y-down
    // canvas.
    if (masks) renderer.PushClip(WorldToRender(clip.rect.x, clip.rect.y, clip.rect.width, clip.rect.height));
    DrawContext context{&renderer, alpha};
    // Looks are refreshed before the graphics below are drawn, so a changed state shows in the
    // same frame.
    if (o.componentKinds() & UiKind::Selectable)
        for (Component* c : o.Components()) {
            if (auto* s = ComponentAs<Selectable>(c)) s->RefreshLook(interactable);
        }
    for (Component* c : (o.componentKinds() & UiKind::Graphic) ? o.Components() : std::vector<Component*>{}) {
        auto* g = ComponentAs<Graphic>(c);
        if (!g || !g->enabled()) continue;
        const bool particles = ComponentAs<ParticleSystem>(g) != nullptr;
        if (!rt && !particles) continue; // a graphic needs a rect to be drawn in
        // Skips graphics wholly outside the clip. Particles are exempt, as they are drawn even
        // without a rect and so are not judged by one.
        if (clip.active && rt && !particles && !Overlaps(clip.rect, rt->WorldRect())) continue;
        g->Draw(context);
    }
    // Nothing under a mask shows when the mask itself is clipped away.
    if (!masks || Overlaps(clip.rect, rt->WorldRect())) {
        for (std::size_t i = 0; i < o.childCount(); ++i) DrawTree(o.GetChild(i), renderer, alpha, interactable, clip);
    }
    if (masks) renderer.PopClip();
}

// Keeps walking after a match and overwrites `hit`, so the last match in drawing order wins.
// Opacity plays no part: a group at alpha 0 still takes hits unless it stops blocking raycasts.
void RaycastTree(GameObject& o, Vector2 p, Clip clip, GameObject*& hit) {
    if (!o.activeInHierarchy()) return;
    for (CanvasGroup* g : o.GetComponents<CanvasGroup>())
        if (g->enabled() && !g->blocksRaycasts()) return;
    auto* rt = ComponentAs<RectTransform>(&o.transform());
    if (EnterMask(o, rt, clip) && !clip.rect.Contains(p)) return; // nothing under a mask shows outside it
    for (Component* c : o.Components()) {
        auto* g = ComponentAs<Graphic>(c);
        if (!g || !g->enabled() || !g->raycastTarget() || !rt) continue;
        if (clip.active && !clip.rect.Contains(p)) continue;
        if (g->HitTest(p)) hit = &o;
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) RaycastTree(o.GetChild(i), p, clip, hit);
}

// Climbs from the hit object towards the root and returns the nearest active, enabled component
// that `wants` accepts, so a tap on a label inside a button reaches the button. The object
// carrying the nearest Canvas is still searched, then the climb stops. Null in gives null out.
template <class Pred>
Component* FindTarget(GameObject* from, Pred wants) {
    for (GameObject* o = from; o; o = o->parent()) {
        for (Component* c : o->Components()) {
            auto* t = dynamic_cast<PointerTarget*>(c);
            if (t && c->isActiveAndEnabled() && wants(*t)) return c;
        }
        if (o->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

// The widgets are held by reference, not by plain pointer, because a listener may destroy one
// between press and release; AsTarget then gives null and the call is skipped.
struct PointerState {
    ObjectRef<Component> press;
    // Found at the press, but told nothing until the pointer has moved past the threshold.
    ObjectRef<Component> drag;
    bool down = false;
    bool dragging = false;
    Vector2 pressPosition{};
    Vector2 last{};
};

// The interface of one scene: its enabled canvases and the press under way.
struct SceneCanvases {
    std::vector<Canvas*> canvases;
    // Counts enablings, so a canvas enabled again goes above others of the same sorting order.
    unsigned long long order = 0;
    PointerState pointer;
    ObjectRef<GameObject> lastPressed;
};

SceneCanvases& Of(Scene& scene) { return scene.Extension<SceneCanvases>(); }

PointerTarget* AsTarget(const ObjectRef<Component>& ref) {
    Component* c = ref.get();
    return c ? dynamic_cast<PointerTarget*>(c) : nullptr;
}

} // namespace

void Canvas::Awake() {
    if (auto* rt = ComponentAs<RectTransform>(&transform())) {
        // A canvas at the root fills its surroundings about its centre; a nested one keeps the
        // rect it was given.
        if (!transform().parent()) {
            rt->SetPivot({0.5f, 0.5f});
            rt->Stretch();
        }
    } else {
        Log::Warning("Canvas on " + name() + " has no RectTransform; nothing under it is drawn");
    }
}

void Canvas::OnEnable() {
    SceneCanvases& set = Of(scene());
    registered_ = ++set.order;
    // Guards against a second entry, which would draw the canvas twice.
    if (std::find(set.canvases.begin(), set.canvases.end(), this) == set.canvases.end()) set.canvases.push_back(this);
}

void Canvas::OnDisable() { std::erase(Of(scene()).canvases, this); }

std::vector<Canvas*> Canvas::All(Scene& scene) {
    // A copy, so sorting leaves the registered list as it is, and a canvas enabled during a
    // caller's loop does not disturb that loop.
    std::vector<Canvas*> out = Of(scene).canvases;
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->registered_ < b->registered_;
    });
    return out;
}

// Layout alone; the widgets' looks are refreshed by DrawTree or LayoutAll.
void Canvas::UpdateLayout() { LayoutUtility::LayoutTree(gameObject()); }

void Canvas::Draw(Renderer& renderer) {
    if (!ComponentAs<RectTransform>(&transform())) return;
    UpdateLayout();
    DrawTree(gameObject(), renderer, 1, true, Clip{});
}

// Does no layout itself; RaycastAll runs it just before.
GameObject* Canvas::Raycast(Vector2 world) const {
    if (!ComponentAs<RectTransform>(&transform())) return nullptr;
    GameObject* hit = nullptr;
    RaycastTree(gameObject(), world, Clip{}, hit);
    return hit;
}

// Goes from the top canvas down and stops at the first hit, so a canvas below is neither laid out
// nor tested once one above is hit.
GameObject* Canvas::RaycastAll(Scene& scene, Vector2 world) {
    auto all = All(scene);
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        (*it)->UpdateLayout();
        if (GameObject* hit = (*it)->Raycast(world)) return hit;
    }
    return nullptr;
}

void Canvas::DrawAll(Scene& scene, Renderer& renderer) {
    for (Canvas* c : All(scene)) c->Draw(renderer);
}

void Canvas::LayoutAll(Scene& scene) {
    for (Canvas* c : All(scene)) {
        c->UpdateLayout();
        RefreshLooks(c->gameObject(), true);
    }
}

// Cuts the rect by the reference canvas and by the enabled masks of its ancestors. Canvas groups
// and covering graphics are not considered here; FindTapPoint finds those out by raycasting.
std::optional<Rect> Canvas::VisibleArea(const GameObject& target) {
    auto* rt = ComponentAs<RectTransform>(&target.transform());
    if (!rt || !target.activeInHierarchy()) return std::nullopt;
    Rect area = rt->WorldRect();
    area = Intersect(area, Rect{0, 0, Renderer::ReferenceCanvas.x, Renderer::ReferenceCanvas.y});
    for (const GameObject* o = target.parent(); o; o = o->parent()) {
        auto* prt = ComponentAs<RectTransform>(&o->transform());
        if (prt && ActiveMask(*o)) area = Intersect(area, prt->WorldRect());
    }
    if (area.width <= 0 || area.height <= 0) return std::nullopt;
    return area;
}

std::optional<Vector2> Canvas::FindTapPoint(GameObject& target) {
    const std::optional<Rect> visible = VisibleArea(target);
    if (!visible) return std::nullopt;
    const Rect area = *visible;
    // The centre first, then a grid over the visible part.
    constexpr int kSteps = 6;
    // At most 37 points: the centre and the middles of a 6 by 6 grid's cells. For an area from x
    // 0, 60 wide, the columns lie at 5, 15, 25, 35, 45 and 55, so no grid point sits on an edge.
    std::vector<Vector2> points{area.center()};
    for (int j = 0; j < kSteps; ++j)
        for (int i = 0; i < kSteps; ++i)
            points.push_back({area.x + area.width * (static_cast<float>(i) + 0.5f) / kSteps,
                              area.y + area.height * (static_cast<float>(j) + 0.5f) / kSteps});
    for (const Vector2& p : points) {
        GameObject* hit = RaycastAll(target.scene(), p);
        // A hit on something else means the target is covered there, and the next point is tried.
        if (hit && hit->IsChildOf(target)) return p;
    }
    return std::nullopt;
}

GameObject* Canvas::LastPressed(Scene& scene) { return Of(scene).lastPressed.get(); }

// `down` and `drag` stay set, so a later move can still start a drag, while the release finds no
// press and sends no click.
void Canvas::CancelPress(Scene& scene) {
    PointerState& s = Of(scene).pointer;
    if (PointerTarget* t = AsTarget(s.press)) t->OnPointerCancel();
    s.press = ObjectRef<Component>{};
}

// Drops the references without calling OnPointerCancel, so the widgets hear nothing.
void Canvas::ResetPointerState(Scene& scene) {
    Of(scene).pointer = PointerState{};
    Of(scene).lastPressed = ObjectRef<GameObject>{};
}

void Canvas::DispatchPointer(Scene& scene) {
    SceneCanvases& set = Of(scene);
    PointerState& s = set.pointer;
    const auto RaycastAll = [&scene](Vector2 p) { return Canvas::RaycastAll(scene, p); };
    for (const Pointer::Event& e : Pointer::Of(scene).Events()) {
        // Built before the switch from the state the previous event left; a Down therefore has to
        // overwrite the press position and delta.
        PointerData data{e.position, s.pressPosition, e.position - s.last};
        switch (e.type) {
        case Pointer::Event::Type::Down: {
            GameObject* hit = RaycastAll(e.position);
            s = PointerState{};
            s.down = true;
            s.pressPosition = s.last = e.position;
            data.pressPosition = e.position;
            data.delta = {};
            // Click and drag are looked up separately and may be different widgets, such as a
            // button inside a scrolling list. Both are kept until movement decides between them.
            s.press = FindTarget(hit, [](const PointerTarget& t) { return t.TakesClicks(); });
            s.drag = FindTarget(hit, [](const PointerTarget& t) { return t.TakesDrags(); });
            Component* taker = s.press.get();
            set.lastPressed = taker ? &taker->gameObject() : hit;
            if (PointerTarget* t = AsTarget(s.press)) t->OnPointerDown(data);
            break;
        }
        case Pointer::Event::Type::Move: {
            if (!s.down) break;
            // Measured from the press, not from the last event, so slow movement adds up. A move
            // by (10, 15) is about 18.03 long and starts a drag; exactly 18 does not.
            if (!s.dragging && s.drag && (e.position - s.pressPosition).Magnitude() > DragThreshold) {
                s.dragging = true;
                // The pressed widget is cancelled before the drag begins and then forgotten, so
                // one gesture cannot both scroll and click.
                if (PointerTarget* t = AsTarget(s.press)) t->OnPointerCancel();
                s.press = ObjectRef<Component>{};
                if (PointerTarget* t = AsTarget(s.drag)) t->OnBeginDrag(data);
            }
            if (s.dragging)
                if (PointerTarget* t = AsTarget(s.drag)) t->OnDrag(data);
            // Kept up to date before a drag starts as well: with moves to 10 and then 20 along one
            // axis, the first OnDrag gets a delta of 10, not 20.
            s.last = e.position;
            break;
        }
        // Goes to the nearest drag taker under the pointer and leaves a press in progress as it
        // is.
        case Pointer::Event::Type::Wheel: {
            GameObject* hit = RaycastAll(e.position);
            Component* c = FindTarget(hit, [](const PointerTarget& t) { return t.TakesDrags(); });
            if (auto* t = c ? dynamic_cast<PointerTarget*>(c) : nullptr) t->OnScroll(e.wheel);
            break;
        }
        case Pointer::Event::Type::Up: {
            if (!s.down) break;
            if (s.dragging) {
                // The last stretch since the previous move is delivered before the drag ends.
                if (PointerTarget* t = AsTarget(s.drag)) {
                    t->OnDrag(data);
                    t->OnEndDrag(data);
                }
            } else if (PointerTarget* t = AsTarget(s.press)) {
                t->OnPointerUp(data);
                // A click only when released over the same target.
                GameObject* hit = RaycastAll(e.position);
                // Looked up after OnPointerUp, so whatever that call changed counts. If it emptied
                // the press, the null check on `under` keeps two nulls from passing as the same
                // target.
                Component* under = FindTarget(hit, [](const PointerTarget& p) { return p.TakesClicks(); });
                if (under && under == s.press.get()) t->OnPointerClick(data);
            }
            s = PointerState{};
            break;
        }
        }
    }
}

} // namespace Verdalune::Engine
