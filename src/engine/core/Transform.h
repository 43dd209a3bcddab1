#pragma once
// Placement of an object: position and scale relative to its parent. UI objects
// carry a subclass (RectTransform) in its place; the hierarchy itself lives on
// GameObject.

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace Verdalune::Engine {

class Transform : public Component {
public:
    Vector2 LocalPosition() const { return localPosition_; }
    virtual void SetLocalPosition(Vector2 p) { localPosition_ = p; }
    Vector2 LocalScale() const { return localScale_; }
    virtual void SetLocalScale(Vector2 s) { localScale_ = s; }

    // World placement, through the parents' placements.
    virtual Vector2 Position() const;
    virtual void SetPosition(Vector2 world);
    Vector2 LossyScale() const;

    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);

    // Around a parent change: keeps the world placement when asked to.
    // Subclasses with their own placement rules override both.
    virtual void OnBeforeParentChange(bool worldPositionStays);
    virtual void OnAfterParentChange(bool worldPositionStays);

    // Copies the placement of a transform this one replaces.
    virtual void CopyPlacementFrom(const Transform& other);

private:
    Vector2 localPosition_{};
    Vector2 localScale_ = Vector2::One();
    Vector2 savedPosition_{};
    Vector2 savedScale_ = Vector2::One();
};

} // namespace Verdalune::Engine
