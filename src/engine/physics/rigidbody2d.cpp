/*
 * Keeps a 2D body's settings in its own fields and copies accepted changes to the Box2D body while
 * one exists. The binding pairs a body pointer with a weak reference to its world, so once the
 * world is gone the pointer is no longer used. Velocities set early stay in the fields, but forces
 * need a live dynamic body and are otherwise dropped. Moves of a live non-static body are left as
 * targets in the binding, while other moves go straight to the transform. Angles are degrees for
 * callers and radians in Box2D.
 */
#include "engine/physics/rigidbody2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/physics2d_world.h"

namespace engine {

namespace {
b2Vec2 B2(Vector2 v) { return {v.x, v.y}; }
// Box2D does not survive non-numbers, so such values are ignored.
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

Rigidbody2D::Rigidbody2D() : binding_(std::make_unique<detail::Rigidbody2DBinding>()) {}

Rigidbody2D::~Rigidbody2D() {
    // The component may outlive the world; the lock then fails and there is nothing to leave.
    if (auto w = binding_->world.lock()) w->Unregister(this);
}

void Rigidbody2D::OnEnable() { Physics2DWorld::Get().Register(this); }

void Rigidbody2D::OnDisable() {
    if (auto w = binding_->world.lock()) w->Unregister(this);
}

// The body while it is in a living world.
static b2Body* BodyOf(const detail::Rigidbody2DBinding& b) { return b.world.expired() ? nullptr : b.body; }

// Without a live body this does nothing, and the new value just stays in its field.
static void UpdateMass(Rigidbody2D* rb, const detail::Rigidbody2DBinding& b) {
    if (auto w = b.world.lock(); w && b.body) w->ApplyMass(rb);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (bodyType_ == type) return;
    bodyType_ = type;
    if (b2Body* body = BodyOf(*binding_)) {
        body->SetType(type == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                      : type == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                           : b2_staticBody);
        // SetType makes Box2D recompute the mass from the fixtures, so ApplyMass has to run after
        // it.
        UpdateMass(this, *binding_);
    }
}

void Rigidbody2D::SetMass(float value) {
    // Unlike the other setters, this one replaces a non-finite value, with 1, instead of ignoring
    // it; 0 and -5 both become 0.0001.
    mass_ = std::isfinite(value) ? std::max(value, 0.0001f) : 1.0f;
    UpdateMass(this, *binding_);
}

void Rigidbody2D::SetGravityScale(float value) {
    if (!std::isfinite(value)) return;
    gravityScale_ = value;
    if (b2Body* body = BodyOf(*binding_)) body->SetGravityScale(value);
}

void Rigidbody2D::SetLinearDrag(float value) {
    if (!std::isfinite(value)) return;
    // Negative damping would speed the body up, so -2 is stored and applied as 0.
    linearDrag_ = std::max(0.0f, value);
    if (b2Body* body = BodyOf(*binding_)) body->SetLinearDamping(linearDrag_);
}

void Rigidbody2D::SetAngularDrag(float value) {
    if (!std::isfinite(value)) return;
    angularDrag_ = std::max(0.0f, value);
    if (b2Body* body = BodyOf(*binding_)) body->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetSimulated(bool value) {
    simulated_ = value;
    if (b2Body* body = BodyOf(*binding_)) body->SetEnabled(value);
}

void Rigidbody2D::SetFreezeRotation(bool value) {
    freezeRotation_ = value;
    if (b2Body* body = BodyOf(*binding_)) {
        body->SetFixedRotation(value);
        // A change of fixed rotation also resets Box2D's mass data, so the mass is applied again
        // afterwards.
        UpdateMass(this, *binding_);
    }
}

Vector2 Rigidbody2D::velocity() const {
    if (b2Body* body = BodyOf(*binding_)) return {body->GetLinearVelocity().x, body->GetLinearVelocity().y};
    return velocity_;
}

void Rigidbody2D::SetVelocity(Vector2 value) {
    if (!Finite(value)) return;
    velocity_ = value;
    // Box2D wakes the body for a non-zero velocity and ignores the call on a static body, although
    // velocity_ still keeps the value.
    if (b2Body* body = BodyOf(*binding_)) body->SetLinearVelocity(B2(value));
}

float Rigidbody2D::angularVelocity() const {
    if (b2Body* body = BodyOf(*binding_)) return body->GetAngularVelocity() * Mathf::Rad2Deg;
    return angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) return;
    angularVelocity_ = degreesPerSecond;
    if (b2Body* body = BodyOf(*binding_)) body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

Vector2 Rigidbody2D::position() const {
    if (b2Body* body = BodyOf(*binding_)) return {body->GetPosition().x, body->GetPosition().y};
    // Before a body exists the pose comes from the transform, and with no transform it is the
    // origin.
    return transform() ? detail::PoseOf(transform()).world.t : Vector2{};
}

float Rigidbody2D::rotation() const {
    if (b2Body* body = BodyOf(*binding_)) return body->GetAngle() * Mathf::Rad2Deg;
    return transform() ? detail::PoseOf(transform()).angle * Mathf::Rad2Deg : 0.0f;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    b2Body* body = BodyOf(*binding_);
    // Nothing is saved for later: a force given before the body exists is lost, unlike a velocity.
    if (!body || body->GetType() != b2_dynamicBody || !Finite(force)) return;
    if (mode == ForceMode2D::Impulse)
        body->ApplyLinearImpulseToCenter(B2(force), true);
    else
        body->ApplyForceToCenter(B2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPosition, ForceMode2D mode) {
    b2Body* body = BodyOf(*binding_);
    // A point away from the centre of mass also gives spin: force (0, 10) applied 2 units to its
    // right adds a torque of 20.
    if (!body || body->GetType() != b2_dynamicBody || !Finite(force) || !Finite(worldPosition)) return;
    if (mode == ForceMode2D::Impulse)
        body->ApplyLinearImpulse(B2(force), B2(worldPosition), true);
    else
        body->ApplyForce(B2(force), B2(worldPosition), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    b2Body* body = BodyOf(*binding_);
    if (!body || body->GetType() != b2_dynamicBody || !std::isfinite(torque)) return;
    if (mode == ForceMode2D::Impulse)
        body->ApplyAngularImpulse(torque, true);
    else
        body->ApplyTorque(torque, true);
}

void Rigidbody2D::MovePosition(Vector2 worldPosition) {
    if (!Finite(worldPosition)) return;
    b2Body* body = BodyOf(*binding_);
    if (body && body->GetType() != b2_staticBody) {
        // The body does not move yet; a second call before the target is used overwrites it.
        // Position and rotation have separate flags, so either can be requested alone.
        binding_->hasMoveTarget = true;
        binding_->moveTarget = worldPosition;
        return;
    }
    // The 2D position has no depth, so the transform's z is carried over.
    if (Transform* t = transform()) t->SetPosition({worldPosition.x, worldPosition.y, t->position().z});
}

void Rigidbody2D::MoveRotation(float angleDegrees) {
    if (!std::isfinite(angleDegrees)) return;
    b2Body* body = BodyOf(*binding_);
    if (body && body->GetType() != b2_staticBody) {
        binding_->hasMoveRotation = true;
        binding_->moveRotation = angleDegrees * Mathf::Deg2Rad;
        return;
    }
    if (Transform* t = transform()) {
        // Only the difference is applied: from 30 degrees, a request for 90 turns by 60.
        // Multiplying it onto the current rotation keeps any tilt about other axes, which setting
        // a plain z angle would wipe out.
        float turn = angleDegrees - detail::PoseOf(t).angle * Mathf::Rad2Deg;
        t->SetRotation(Quaternion::AngleAxis(turn, Vector3::Forward()) * t->rotation());
    }
}

}  // namespace engine
