#pragma once
// Placement of an object: position and scale relative to its parent. UI objects
// carry a subclass (RectTransform) in its place; the hierarchy itself lives on
// GameObject.

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

#include <bit>
#include <cstdint>

namespace Verdalune::Engine {

class Transform : public Component {
public:
    Vector2 LocalPosition() const { return localPosition_; }
    virtual void SetLocalPosition(Vector2 p) {
        if (!Same(p, localPosition_)) PlacementChanged();
        localPosition_ = p;
    }
    Vector2 LocalScale() const { return localScale_; }
    virtual void SetLocalScale(Vector2 s) {
        if (!Same(s, localScale_)) PlacementChanged();
        localScale_ = s;
    }

    // World placement, through the parents' placements (worked out once while
    // no placement anywhere changes).
    Vector2 Position() const;
    virtual void SetPosition(Vector2 world);
    Vector2 LossyScale() const;

    // Some placement changed (a position, a scale, a parent, a rect): every
    // placement worked out before is worked out again when next asked for.
    static void PlacementChanged() { ++placementEpoch_; }
    static std::uint64_t PlacementEpoch() { return placementEpoch_; }

    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);

    // Around a parent change: keeps the world placement when asked to.
    // Subclasses with their own placement rules override both.
    virtual void OnBeforeParentChange(bool worldPositionStays);
    virtual void OnAfterParentChange(bool worldPositionStays);

    // Copies the placement of a transform this one replaces.
    virtual void CopyPlacementFrom(const Transform& other);

private:
    static bool Same(Vector2 a, Vector2 b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }
    inline static std::uint64_t placementEpoch_ = 1;
    mutable std::uint64_t positionEpoch_ = 0, scaleEpoch_ = 0;
    mutable Vector2 position_{}, lossyScale_{};
    Vector2 localPosition_{};
    Vector2 localScale_ = Vector2::One();
    Vector2 savedPosition_{};
    Vector2 savedScale_ = Vector2::One();
};

} // namespace Verdalune::Engine
