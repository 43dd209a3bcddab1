/*
 * Sizes and places interface objects from the root down. LayoutTree fits an object to its content,
 * lets its layout groups place its children, then goes on to those children, so they arrange their
 * own content within the size just given. Measuring runs the other way: GetPreferredSize may ask a
 * group, which asks its children in turn. Results go straight into the RectTransforms, and later
 * steps read them back from there, which is why width is settled before height. Axis 0 is
 * horizontal and 1 vertical throughout.
 */
#include "engine/ui/Layout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Verdalune::Engine {

namespace {

float Along(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

// Inactive children, those without a RectTransform and those told to ignore layout take no space
// and are not moved. A disabled LayoutElement has no say.
bool TakesPart(GameObject& child) {
    if (!child.activeSelf()) return false;
    if (!ComponentAs<RectTransform>(&child.transform())) return false;
    if (auto* e = child.GetComponent<LayoutElement>(); e && e->enabled() && e->ignoreLayout) return false;
    return true;
}

std::vector<GameObject*> LayoutChildren(GameObject& parent) {
    std::vector<GameObject*> out;
    for (std::size_t i = 0; i < parent.childCount(); ++i)
        if (TakesPart(parent.GetChild(i))) out.push_back(&parent.GetChild(i));
    return out;
}

// The share of the free space that goes before the content: 0 keeps it left, 0.5 centres it, 1
// pushes it right.
float Horizontal(ChildAlignment a) {
    switch (a) {
    case ChildAlignment::UpperCenter:
    case ChildAlignment::MiddleCenter:
    case ChildAlignment::LowerCenter: return 0.5f;
    case ChildAlignment::UpperRight:
    case ChildAlignment::MiddleRight:
    case ChildAlignment::LowerRight: return 1;
    default: return 0;
    }
}

float Vertical(ChildAlignment a) { // 0 top, 1 bottom
    switch (a) {
    case ChildAlignment::MiddleLeft:
    case ChildAlignment::MiddleCenter:
    case ChildAlignment::MiddleRight: return 0.5f;
    case ChildAlignment::LowerLeft:
    case ChildAlignment::LowerCenter:
    case ChildAlignment::LowerRight: return 1;
    default: return 0;
    }
}

// Places a child by its top-left corner inside the parent's rect: anchored to
// the parent's top-left corner, `top` counted downwards from its top edge
// (a RectTransform's y grows upwards).
void PlaceChild(RectTransform& child, float left, float top, float width, float height) {
    // Both anchors sit on one point, so the size delta is the child's full size.
    child.SetAnchors({0, 1}, {0, 1});
    child.SetSizeDelta({width, height});
    const Vector2 pivot = child.pivot();
    // The position is that of the pivot. With pivot (0.5, 0.5), left 10, top 20 and size 100 by 40
    // it is (60, -40).
    child.SetAnchoredPosition({left + pivot.x * width, -(top + (1 - pivot.y) * height)});
}

// Zero or a negative value means the child claims no share of spare space.
float Flexible(GameObject& o, int axis) {
    if (auto* e = o.GetComponent<LayoutElement>(); e && e->enabled()) {
        const float f = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        if (f > 0) return f;
    }
    return 0;
}

} // namespace

RectTransform& LayoutGroup::Rt() const { return *ComponentAs<RectTransform>(&transform()); }

// Asks in order: an enabled LayoutElement, the first enabled layout group, an enabled Text, and
// last the rect's present size. A negative `otherAxisSize` means the other axis is not known.
float LayoutUtility::GetPreferredSize(GameObject& object, int axis, float otherAxisSize) {
    auto* rt = ComponentAs<RectTransform>(&object.transform());
    if (auto* e = object.GetComponent<LayoutElement>(); e && e->enabled()) {
        const float p = axis == 0 ? e->preferredWidth : e->preferredHeight;
        const float m = axis == 0 ? e->minWidth : e->minHeight;
        // A negative preferred size counts as not set, and the next source is asked.
        if (p >= 0) return std::max(p, m);
    }
    for (LayoutGroup* g : object.GetComponents<LayoutGroup>())
        if (g->enabled()) return g->PreferredSize(axis);
    if (auto* t = object.GetComponent<Text>(); t && t->enabled()) {
        if (axis == 0) return t->PreferredWidth();
        // A text's height is asked for at a certain width; when none is passed, the rect's present
        // width serves.
        const float w = otherAxisSize >= 0 ? otherAxisSize : (rt ? rt->Size().x : 0);
        return t->PreferredHeight(w);
    }
    if (!rt) return 0;
    return Along(rt->Size(), axis);
}

float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) {
    auto children = LayoutChildren(gameObject());
    const bool controls = axis == 0 ? childControlWidth : childControlHeight;
    const float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    float total = 0;
    for (GameObject* c : children) {
        auto* rt = ComponentAs<RectTransform>(&c->transform());
        float otherSize = -1;
        // A column that controls widths measures heights at its inner width, so the rect's width
        // has to be settled before its height is asked for.
        if (axis == 1 && mainAxis_ == 1 && childControlWidth) otherSize = Rt().Size().x - padding.left - padding.right;
        const float s = controls ? LayoutUtility::GetPreferredSize(*c, axis, otherSize) : Along(rt->Size(), axis);
        // Sizes add up along the main axis and the largest counts across it. Children of 30 and 50
        // with spacing 10 and padding 5 on each side need 100 along and 60 across.
        total = axis == mainAxis_ ? total + s : std::max(total, s);
    }
    // The check also keeps `size() - 1` from wrapping round when there are no children.
    if (axis == mainAxis_ && children.size() > 1) total += spacing * static_cast<float>(children.size() - 1);
    return total + pad;
}

// Settles sizes first, then shares out the space left over, then places the children in order. The
// rect's size is taken as given: content that is too long is not shrunk but runs past the far
// edge.
void HorizontalOrVerticalLayoutGroup::Arrange() {
    auto children = LayoutChildren(gameObject());
    if (children.empty()) return;
    const Vector2 size = Rt().Size();
    const float innerW = size.x - padding.left - padding.right;
    const float innerH = size.y - padding.top - padding.bottom;
    const int cross = 1 - mainAxis_;
    const bool controlMain = mainAxis_ == 0 ? childControlWidth : childControlHeight;
    const bool controlCross = cross == 0 ? childControlWidth : childControlHeight;
    const bool expandMain = mainAxis_ == 0 ? childForceExpandWidth : childForceExpandHeight;
    const bool expandCross = cross == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float mainAvail = mainAxis_ == 0 ? innerW : innerH;
    const float crossAvail = cross == 0 ? innerW : innerH;

    std::vector<float> crossSizes(children.size()), mainSizes(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        auto* rt = ComponentAs<RectTransform>(&children[i]->transform());
        float cs = Along(rt->Size(), cross);
        if (controlCross) {
            // A controlled child either fills the cross axis or takes its preferred size, capped
            // at the space there is.
            cs = expandCross ? crossAvail
                             : std::min(crossAvail, LayoutUtility::GetPreferredSize(*children[i], cross));
        }
        crossSizes[i] = cs;
        // In a column the width just chosen is passed on, since a child's height may depend on it.
        // That is why the cross size comes first.
        const float otherSize = cross == 0 ? cs : -1;
        mainSizes[i] = controlMain ? LayoutUtility::GetPreferredSize(*children[i], mainAxis_, otherSize)
                                   : Along(rt->Size(), mainAxis_);
    }
    float used = spacing * static_cast<float>(children.size() - 1);
    for (float s : mainSizes) used += s;
    float extra = mainAvail - used;
    if (extra > 0 && controlMain) {
        float flex = 0;
        for (GameObject* c : children) flex += Flexible(*c, mainAxis_);
        // When no child is flexible, expanding shares the space equally: 60 left over among three
        // children adds 20 to each.
        if (flex == 0 && expandMain) flex = static_cast<float>(children.size());
        if (flex > 0) {
            for (std::size_t i = 0; i < children.size(); ++i) {
                float f = Flexible(*children[i], mainAxis_);
                if (f == 0 && expandMain) f = 1;
                // Shares follow the weights: with 60 left over, weights 1 and 2 add 20 and 40.
                mainSizes[i] += extra * f / flex;
            }
            // The space is used up, so neither the gap nor the offset below grows.
            extra = 0;
        }
    }
    float gap = spacing;
    float offset = 0;
    if (extra > 0) {
        // Children that keep their own size are spread out instead: three of them with 60 left
        // over and spacing 10 get gaps of 40. A single child has no gap to widen and is aligned.
        if (expandMain && !controlMain && children.size() > 1) {
            gap += extra / static_cast<float>(children.size() - 1);
        } else {
            offset = extra * (mainAxis_ == 0 ? Horizontal(childAlignment) : Vertical(childAlignment));
        }
    }
    float pos = offset;
    for (std::size_t i = 0; i < children.size(); ++i) {
        auto* rt = ComponentAs<RectTransform>(&children[i]->transform());
        const float crossFree = crossAvail - crossSizes[i];
        // The free space may be negative: a centred child of 140 in a space of 100 starts at -20
        // and sticks out equally on both sides.
        const float crossPos = crossFree * (cross == 0 ? Horizontal(childAlignment) : Vertical(childAlignment));
        if (mainAxis_ == 1)
            PlaceChild(*rt, padding.left + crossPos, padding.top + pos, crossSizes[i], mainSizes[i]);
        else
            PlaceChild(*rt, padding.left + pos, padding.top + crossPos, mainSizes[i], crossSizes[i]);
        pos += mainSizes[i] + gap;
    }
}

// The result is at least 1, which the callers rely on when they divide by it.
int GridLayoutGroup::Columns(int count) const {
    if (count <= 0) return 1;
    if (constraint == Constraint::FixedColumnCount) return std::max(1, constraintCount);
    if (constraint == Constraint::FixedRowCount) {
        const int rows = std::max(1, constraintCount);
        // Rounds up: 7 children in 3 rows need 3 columns. The row count is an upper limit, since 4
        // children give 2 columns and so fill 2 rows.
        return (count + rows - 1) / rows;
    }
    const float width = Rt().Size().x - padding.left - padding.right;
    // One spacing is added because the last column needs none after it: width 320 with cells of
    // 100 and spacing 10 gives 330 / 110 = 3. The lower bound of 1 keeps the divisor from being
    // zero.
    const float fit = std::floor((width + spacing.x) / std::max(1.0f, cellSize.x + spacing.x));
    // Clamped as a float: a NaN or enormous width must not reach the int conversion.
    if (!(fit >= 1)) return 1;
    // No more columns than children, so alignment works on the columns in use.
    return fit >= static_cast<float>(count) ? count : static_cast<int>(fit);
}

// Without a fixed count the columns follow from the rect's present width, and the preferred height
// with them. An empty grid needs just its padding.
float GridLayoutGroup::PreferredSize(int axis) {
    const int count = static_cast<int>(LayoutChildren(gameObject()).size());
    const int cols = Columns(count);
    const int rows = count == 0 ? 0 : (count + cols - 1) / cols;
    if (axis == 0) {
        const int c = count == 0 ? 0 : cols;
        return padding.left + padding.right + cellSize.x * static_cast<float>(c) +
               spacing.x * static_cast<float>(std::max(0, c - 1));
    }
    return padding.top + padding.bottom + cellSize.y * static_cast<float>(rows) +
           spacing.y * static_cast<float>(std::max(0, rows - 1));
}

void GridLayoutGroup::Arrange() {
    auto children = LayoutChildren(gameObject());
    if (children.empty()) return;
    const int count = static_cast<int>(children.size());
    const int cols = Columns(count);
    const int rows = (count + cols - 1) / cols;
    const Vector2 size = Rt().Size();
    const float usedW = cellSize.x * static_cast<float>(cols) + spacing.x * static_cast<float>(cols - 1);
    const float usedH = cellSize.y * static_cast<float>(rows) + spacing.y * static_cast<float>(rows - 1);
    // The whole block is aligned as one; a last row that is not full starts at the left like the
    // others.
    const float x0 = padding.left + (size.x - padding.left - padding.right - usedW) * Horizontal(childAlignment);
    const float y0 = padding.top + (size.y - padding.top - padding.bottom - usedH) * Vertical(childAlignment);
    for (int i = 0; i < count; ++i) {
        auto* rt = ComponentAs<RectTransform>(&children[static_cast<std::size_t>(i)]->transform());
        const int c = i % cols, r = i / cols;
        PlaceChild(*rt, x0 + static_cast<float>(c) * (cellSize.x + spacing.x),
                   y0 + static_cast<float>(r) * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

void LayoutUtility::LayoutTree(GameObject& root) {
    if (!root.activeInHierarchy()) return;
    if (auto* fitter = root.GetComponent<ContentSizeFitter>(); fitter && fitter->enabled()) {
        if (auto* rt = ComponentAs<RectTransform>(&root.transform())) {
            using Fit = ContentSizeFitter::FitMode;
            // The modes other than Unconstrained are treated alike: the rect takes its preferred
            // size.
            if (fitter->horizontalFit != Fit::Unconstrained)
                rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, GetPreferredSize(root, 0));
            // Comes after the width and reads it back, so text and groups are measured at their
            // new width.
            if (fitter->verticalFit != Fit::Unconstrained)
                rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, GetPreferredSize(root, 1, rt->Size().x));
        }
    }
    // Has to come before the walk into the children, whose own fitters and groups start from the
    // sizes set here.
    for (LayoutGroup* g : root.GetComponents<LayoutGroup>())
        if (g->enabled()) g->Arrange();
    for (std::size_t i = 0; i < root.childCount(); ++i) LayoutTree(root.GetChild(i));
}

} // namespace Verdalune::Engine
