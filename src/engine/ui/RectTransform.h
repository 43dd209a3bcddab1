#pragma once
// Placement of an interface object: a rectangle anchored in its parent's.
//
// World space is the canvas, in reference units (1080 x 1920), origin at the
// bottom-left, y up. anchorMin/anchorMax are fractions of the parent's rect;
// pivot is a fraction of this rect; anchoredPosition places the pivot
// relative to the anchors; sizeDelta is the size beyond the anchors' span.
// The local position (pivot relative to the parent's pivot) follows from
// those and is kept in step whenever they or the parent's rect change.

#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/render/Geometry.h"
#include "engine/ui/Kinds.h"

#include <array>
#include <optional>

namespace Verdalune::Engine {

// A rect in local units: (x, y) is the bottom-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    Vector2 size() const { return {width, height}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public Transform {
public:
    static constexpr std::uint32_t Kind = UiKind::RectTransform;
    using KindOf = RectTransform;
    RectTransform() {
        AddKind(Kind);
        PlacementChanged(); // it may take the place of a plain transform
    }

    enum class Axis { Horizontal, Vertical };

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);

    // The rect around the pivot, in local units.
    Rect rect() const;
    Vector2 Size() const { return rect().size(); }
    // Sets the size along one axis, whatever the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetSize(Vector2 size);
    // Fills the parent, with insets (left, bottom) and (right, top).
    void Stretch(Vector2 minInset = {}, Vector2 maxInset = {});

    void SetLocalPosition(Vector2 p) override;
    void SetPosition(Vector2 world) override;

    // A local point to world and back (scale applied, no rotation).
    Vector2 TransformPoint(Vector2 local) const;
    Vector2 InverseTransformPoint(Vector2 world) const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> GetWorldCorners() const;
    // The world rect (normalised when a scale is negative).
    Rect WorldRect() const;
    bool ContainsWorldPoint(Vector2 world) const { return WorldRect().Contains(world); }

    void OnBeforeParentChange(bool worldPositionStays) override;
    void OnAfterParentChange(bool worldPositionStays) override;
    void CopyPlacementFrom(const Transform& other) override;

    // The parent's rect, or the canvas's for a root.
    Rect ParentRect() const;
    RectTransform* ParentRectTransform() const;

    // Recomputes the local position (and the children's, when this rect's size moved).
    void Refresh();

private:
    void SyncLocal();
    void SyncChildren();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    Vector2 anchoredPosition_{};
    Vector2 savedWorld_{};
    Vector2 savedLossy_{1, 1};
    // rect(), worked out once while no placement changes.
    mutable Rect rect_{};
    mutable std::uint64_t rectEpoch_ = 0;
};

namespace RectTransformUtility {
// A screen point (pixels, origin bottom-left) as a point in the rect's local space;
// nothing when the rect's scale makes it degenerate.
std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen);
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen);
} // namespace RectTransformUtility

} // namespace Verdalune::Engine
