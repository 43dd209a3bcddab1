/*
 * Works out a rectangle from its parent's rect, its anchors, pivot and size delta, and keeps the
 * local position in step. Sizes are pulled: rect() asks up the parent chain and caches the answer
 * for the current placement epoch. Positions are pushed: a setter that changes the shape goes
 * through Refresh, which moves the epoch on, then places this object and its children. Setting a
 * local or world position runs the other way and solves for the anchored position.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Pointer.h"

#include <algorithm>
#include <cmath>

namespace Verdalune::Engine {

namespace {

Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

// An axis with a zero divisor gives 0 instead of infinity or NaN.
Vector2 SafeDivide(Vector2 a, Vector2 b) {
    return {b.x != 0 ? a.x / b.x : 0, b.y != 0 ? a.y / b.y : 0};
}

} // namespace

RectTransform* RectTransform::ParentRectTransform() const {
    return ComponentAs<RectTransform>(parent());
}

Rect RectTransform::ParentRect() const {
    if (RectTransform* p = ParentRectTransform()) return p->rect();
    // A root sits on the canvas, the parent "pivot" at the canvas origin.
    return {0, 0, Renderer::ReferenceCanvas.x, Renderer::ReferenceCanvas.y};
}

Rect RectTransform::rect() const {
    // The result also depends on the ancestors' rects, so the epoch has to move on when one of
    // those changes too.
    if (rectEpoch_ == PlacementEpoch()) return rect_;
    const Rect parentRect = ParentRect();
    // A parent 1080 wide with anchors 0 to 1 and a delta of -40 gives 1040; a pivot of 0.5 then
    // puts the left edge at -520.
    const Vector2 size{parentRect.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                       parentRect.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    rectEpoch_ = PlacementEpoch();
    return rect_;
}

void RectTransform::SyncLocal() {
    const Rect parentRect = ParentRect();
    const Vector2 ref = parentRect.min() + Vector2::Scale(parentRect.size(), Lerp(anchorMin_, anchorMax_, pivot_));
    // Calls the base version, since the override would recompute the anchored position from the
    // result.
    Transform::SetLocalPosition(ref + anchoredPosition_);
}

void RectTransform::SyncChildren() {
    GameObject& go = gameObject();
    for (std::size_t i = 0; i < go.childCount(); ++i) {
        if (auto* child = ComponentAs<RectTransform>(&go.GetChild(i).transform())) {
            child->SyncLocal();
            // With equal anchors the child's size doesn't depend on this rect, so its own children
            // stay where they are.
            if (child->anchorMin_ != child->anchorMax_) child->SyncChildren();
        }
    }
}

void RectTransform::Refresh() {
    // Has to come first: the two syncs below read rects that would otherwise come from the cache.
    PlacementChanged(); // the anchors, size or pivot moved
    SyncLocal();
    SyncChildren();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    if (v == anchorMin_) return;
    anchorMin_ = v;
    Refresh();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (v == anchorMax_) return;
    anchorMax_ = v;
    Refresh();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    // Both anchors are stored before the one Refresh, so children are never placed against a
    // half-changed span.
    anchorMin_ = min;
    anchorMax_ = max;
    Refresh();
}

void RectTransform::SetPivot(Vector2 v) {
    if (v == pivot_) return;
    pivot_ = v;
    Refresh();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    Refresh();
}

// Size and pivot stay the same, so cached rects hold and the children, placed relative to this
// pivot, need no sync.
void RectTransform::SetAnchoredPosition(Vector2 v) {
    anchoredPosition_ = v;
    SyncLocal();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Rect parentRect = ParentRect();
    Vector2 d = sizeDelta_;
    // Solves rect()'s size formula for the delta: under a parent 1080 wide, anchors 0.25 to 0.75
    // span 540, so a size of 600 needs a delta of 60.
    if (axis == Axis::Horizontal) d.x = size - parentRect.width * (anchorMax_.x - anchorMin_.x);
    else d.y = size - parentRect.height * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(d);
}

void RectTransform::SetSize(Vector2 size) {
    const Rect parentRect = ParentRect();
    SetSizeDelta({size.x - parentRect.width * (anchorMax_.x - anchorMin_.x),
                  size.y - parentRect.height * (anchorMax_.y - anchorMin_.y)});
}

void RectTransform::Stretch(Vector2 minInset, Vector2 maxInset) {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    // Insets of 10 left and 30 right with a pivot of 0.5 give a delta of -40 and an anchored x of
    // -10.
    sizeDelta_ = {-(minInset.x + maxInset.x), -(minInset.y + maxInset.y)};
    // The pivot point moves by the insets weighted by the pivot.
    anchoredPosition_ = {minInset.x * (1 - pivot_.x) - maxInset.x * pivot_.x,
                         minInset.y * (1 - pivot_.y) - maxInset.y * pivot_.y};
    Refresh();
}

void RectTransform::SetLocalPosition(Vector2 p) {
    const Rect parentRect = ParentRect();
    const Vector2 ref = parentRect.min() + Vector2::Scale(parentRect.size(), Lerp(anchorMin_, anchorMax_, pivot_));
    // The inverse of SyncLocal: the anchors stay and the offset absorbs the move, so a later sync
    // gives the same place.
    anchoredPosition_ = p - ref;
    Transform::SetLocalPosition(p);
}

void RectTransform::SetPosition(Vector2 world) {
    Transform* p = parent();
    if (!p) {
        SetLocalPosition(world);
        return;
    }
    // On an axis where the parent's scale is 0, the local position becomes 0.
    SetLocalPosition(SafeDivide(world - p->Position(), p->LossyScale()));
}

Vector2 RectTransform::TransformPoint(Vector2 local) const { return Position() + Vector2::Scale(LossyScale(), local); }

Vector2 RectTransform::InverseTransformPoint(Vector2 world) const {
    return SafeDivide(world - Position(), LossyScale());
}

std::array<Vector2, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    return {TransformPoint({r.x, r.y}), TransformPoint({r.x, r.y + r.height}),
            TransformPoint({r.x + r.width, r.y + r.height}), TransformPoint({r.x + r.width, r.y})};
}

Rect RectTransform::WorldRect() const {
    const Rect r = rect();
    const Vector2 a = TransformPoint(r.min()), b = TransformPoint(r.max());
    // A negative scale swaps the corners: local -50 to 50 at scale -2 maps to 100 and -100, giving
    // x -100 and width 200.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void RectTransform::OnBeforeParentChange(bool worldPositionStays) {
    (void)worldPositionStays;
    // Taken while the old parent is still in place, as the world position and scale derive from
    // it.
    savedWorld_ = Position();
    savedLossy_ = LossyScale();
}

void RectTransform::OnAfterParentChange(bool worldPositionStays) {
    PlacementChanged();
    if (worldPositionStays) {
        if (Transform* p = parent()) {
            const Vector2 ps = p->LossyScale();
            // A world scale of 2 under a parent scaled by 4 becomes a local scale of 0.5.
            SetLocalScale(SafeDivide(savedLossy_, ps));
        } else {
            SetLocalScale(savedLossy_);
        }
        // Only the anchored position is solved again; with stretched anchors the size still
        // follows the new parent's rect.
        SetPosition(savedWorld_);
    } else {
        SyncLocal(); // anchors and anchored position are kept; the new parent's rect places them
    }
    SyncChildren();
}

void RectTransform::CopyPlacementFrom(const Transform& other) {
    PlacementChanged();
    SetLocalScale(other.LocalScale());
    // Goes through the override, so the copied position also sets the anchored position; anchors,
    // pivot and size delta keep their values.
    SetLocalPosition(other.LocalPosition());
}

namespace RectTransformUtility {

std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen) {
    const Vector2 s = rect.LossyScale();
    // InverseTransformPoint would return 0 on such an axis, which looks the same as a real hit on
    // the pivot.
    if (s.x == 0 || s.y == 0) return std::nullopt;
    return rect.InverseTransformPoint(Pointer::Of(rect.scene()).ScreenToCanvas(screen));
}

// A zero scale needs no check here: the world rect then has no width or height, and Contains
// excludes the far edge.
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen) {
    return rect.ContainsWorldPoint(Pointer::Of(rect.scene()).ScreenToCanvas(screen));
}

} // namespace RectTransformUtility

} // namespace Verdalune::Engine
