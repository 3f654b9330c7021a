/*
 * Stores the settings of 2D joints and leaves building the actual constraint to the physics world.
 * A setter records its value and marks the binding dirty; the world picks that up when it next
 * syncs the joint, and isConnected forces such a sync. OnEnable registers the joint, while
 * OnDisable and the destructor take it out again. Spec() turns the settings into length limits and
 * spring values.
 */
#include "engine/physics/joint2d.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics2d_world.h"

namespace engine {

namespace {
constexpr float kMinDistance = 0.005f;
}  // namespace

Joint2D::Joint2D() : binding_(std::make_unique<detail::Joint2DBinding>()) {}

Joint2D::~Joint2D() {
    // Once the world is gone the lock yields null, so a joint that outlives it has nothing to
    // unregister from.
    if (auto w = binding_->world.lock()) w->Unregister(this);
}

void Joint2D::OnEnable() { Physics2DWorld::Get().Register(this); }

void Joint2D::OnDisable() {
    if (auto w = binding_->world.lock()) w->Unregister(this);
}

Rigidbody2D* Joint2D::attachedRigidbody() const { return Physics2DWorld::LiveRigidbodyOn(gameObject()); }

void Joint2D::MarkChanged() { binding_->dirty = true; }

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
    connectedBody_ = body;
    // The handle alone reads null both for a destroyed body and for a joint tied to the world, so
    // this flag tells the two apart.
    hasConnectedBody_ = body != nullptr;
    MarkChanged();
}

void Joint2D::SetAnchor(Vector2 value) {
    // A NaN or infinite coordinate keeps the old anchor and does not mark the joint changed.
    if (!std::isfinite(value.x) || !std::isfinite(value.y)) return;
    anchor_ = value;
    MarkChanged();
}

void Joint2D::SetConnectedAnchor(Vector2 value) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y)) return;
    connectedAnchor_ = value;
    MarkChanged();
}

void Joint2D::SetEnableCollision(bool value) {
    enableCollision_ = value;
    MarkChanged();
}

bool Joint2D::isConnected() const {
    auto w = binding_->world.lock();
    if (!w || !binding_->registered) return false;
    w->SyncJoint(const_cast<Joint2D*>(this));
    return binding_->joint != nullptr;
}

void DistanceJoint2D::SetDistance(float value) {
    if (!std::isfinite(value)) return;
    distance_ = std::max(value, kMinDistance);
    MarkChanged();
}

void DistanceJoint2D::SetMaxDistanceOnly(bool value) {
    maxDistanceOnly_ = value;
    MarkChanged();
}

Joint2D::DistanceSpec DistanceJoint2D::Spec() const {
    DistanceSpec s;
    s.length = distance_;
    // With distance 3 a rope gets the range 0 to 3 and a rod 3 to 3.
    s.minLength = maxDistanceOnly_ ? 0 : distance_;
    s.maxLength = distance_;
    return s;
}

void SpringJoint2D::SetDistance(float value) {
    if (!std::isfinite(value)) return;
    distance_ = std::max(value, kMinDistance);
    MarkChanged();
}

void SpringJoint2D::SetFrequency(float value) {
    if (!std::isfinite(value)) return;
    // Zero selects the rigid branch of Spec().
    frequency_ = std::max(value, 0.0f);
    MarkChanged();
}

void SpringJoint2D::SetDampingRatio(float value) {
    if (!std::isfinite(value)) return;
    dampingRatio_ = std::clamp(value, 0.0f, 1.0f);
    MarkChanged();
}

Joint2D::DistanceSpec SpringJoint2D::Spec() const {
    DistanceSpec s;
    s.length = distance_;
    // A spring needs room between its limits, otherwise they would pin the anchors and leave it
    // nothing to move.
    if (frequency_ > 0) {
        s.minLength = 0;
        s.maxLength = 1e6f;  // no upper limit in practice
        s.frequency = frequency_;
        s.dampingRatio = dampingRatio_;
    } else {
        s.minLength = s.maxLength = distance_;
    }
    return s;
}

}  // namespace engine
