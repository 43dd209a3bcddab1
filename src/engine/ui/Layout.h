#pragma once
// Automatic layout: groups that stack or grid their children, an element
// that gives a child its preferred size or takes it out of layout, and a
// fitter that sizes an object to what its layout group needs. The canvas
// runs the layout before every draw and every tap.

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Kinds.h"

namespace Verdalune::Engine {

class GameObject;
class RectTransform;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

enum class ChildAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

class LayoutElement : public Component {
public:
    static constexpr std::uint32_t Kind = UiKind::LayoutElement;
    using KindOf = LayoutElement;
    LayoutElement() { AddKind(Kind); }

    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1; // -1: not set
    float flexibleWidth = -1, flexibleHeight = -1;
};

class LayoutGroup : public Component {
public:
    static constexpr std::uint32_t Kind = UiKind::LayoutGroup;
    using KindOf = LayoutGroup;
    LayoutGroup() { AddKind(Kind); }

    Padding padding;
    ChildAlignment childAlignment = ChildAlignment::UpperLeft;

    // What the group needs along an axis (0 horizontal, 1 vertical) for its children.
    virtual float PreferredSize(int axis) = 0;
    // Places the children in the group's rect.
    virtual void Arrange() = 0;

protected:
    RectTransform& Rt() const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = true;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = false;

    float PreferredSize(int axis) override;
    void Arrange() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int mainAxis) : mainAxis_(mainAxis) {}

private:
    int mainAxis_;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {
        childControlWidth = false;
        childControlHeight = true;
        childForceExpandWidth = false;
        childForceExpandHeight = true;
    }
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    float PreferredSize(int axis) override;
    void Arrange() override;

private:
    int Columns(int count) const;
};

class ContentSizeFitter : public Component {
public:
    static constexpr std::uint32_t Kind = UiKind::ContentSizeFitter;
    using KindOf = ContentSizeFitter;
    ContentSizeFitter() { AddKind(Kind); }

    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

namespace LayoutUtility {
// The preferred size of an object along an axis: its layout element, its
// layout group, its text, or else its current size.
float GetPreferredSize(GameObject& object, int axis, float otherAxisSize = -1);
// Runs fitters and groups from this object down.
void LayoutTree(GameObject& root);
} // namespace LayoutUtility

} // namespace Verdalune::Engine
