/*
 * Works out world position and scale by going up the parents, and turns world values back into
 * local ones. Results are kept with the epoch they were made in; one counter serves all
 * transforms, so any placement change makes every kept value stale. There is no rotation, so each
 * axis is handled alone.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace Verdalune::Engine {

namespace {
// Divides by a scale, keeping the old value on an axis scaled to zero.
float Unscale(float value, float scale, float fallback) { return scale == 0.0f ? fallback : value / scale; }
} // namespace

// With the parent at x 10 and scale 2, a local x of 3 gives 16.
Vector2 Transform::Position() const {
    if (positionEpoch_ == placementEpoch_) return position_;
    const GameObject* p = gameObject().parent();
    if (!p) {
        position_ = localPosition_;
    } else {
        const Transform& pt = p->transform();
        position_ = pt.Position() + Vector2::Scale(pt.LossyScale(), localPosition_);
    }
    positionEpoch_ = placementEpoch_;
    return position_;
}

// The reverse of Position: world 16 under that parent gives (16 - 10) / 2 = 3. An axis the parent
// scales to zero keeps its local value.
void Transform::SetPosition(Vector2 world) {
    const GameObject* p = gameObject().parent();
    if (!p) {
        SetLocalPosition(world);
        return;
    }
    const Transform& pt = p->transform();
    const Vector2 delta = world - pt.Position();
    const Vector2 scale = pt.LossyScale();
    SetLocalPosition({Unscale(delta.x, scale.x, localPosition_.x), Unscale(delta.y, scale.y, localPosition_.y)});
}

Vector2 Transform::LossyScale() const {
    if (scaleEpoch_ == placementEpoch_) return lossyScale_;
    const GameObject* p = gameObject().parent();
    lossyScale_ = p ? Vector2::Scale(p->transform().LossyScale(), localScale_) : localScale_;
    scaleEpoch_ = placementEpoch_;
    return lossyScale_;
}

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    gameObject().SetParent(parent ? &parent->gameObject() : nullptr, worldPositionStays);
}

void Transform::OnBeforeParentChange(bool worldPositionStays) {
    if (!worldPositionStays) return;
    savedPosition_ = Position();
    savedScale_ = LossyScale();
}

void Transform::OnAfterParentChange(bool worldPositionStays) {
    if (!worldPositionStays) return;
    // The new parent is already in place here, so the saved world values are converted against it.
    SetPosition(savedPosition_);
    const GameObject* p = gameObject().parent();
    const Vector2 ps = p ? p->transform().LossyScale() : Vector2::One();
    SetLocalScale({Unscale(savedScale_.x, ps.x, localScale_.x), Unscale(savedScale_.y, ps.y, localScale_.y)});
}

// Writes the fields directly, past the virtual setters, so the epoch has to be raised by hand.
void Transform::CopyPlacementFrom(const Transform& other) {
    PlacementChanged();
    localPosition_ = other.localPosition_;
    localScale_ = other.localScale_;
}

} // namespace Verdalune::Engine
