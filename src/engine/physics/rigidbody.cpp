/*
 * Passes velocity, force and pose requests on to a Bullet body once the world has built one, and
 * holds them in fields until then. Lookups go through the entry pointer, which is null before the
 * body is live, so velocity getters fall back on the last stored value. Pose is handled apart from
 * this: the transform is its source, and placing the body writes the transform before the world is
 * told to teleport.
 */
#include "engine/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics3d_world.h"

namespace engine {
namespace {
btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 V(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// The floor keeps the impulse division finite: mass 0 counts as 1e-7. As the first argument of max
// it also wins over a NaN mass.
float SafeMass(float m) { return std::max(1e-7f, m); }

btRigidBody* Body(physics3d::BodyEntry* e) { return e ? e->body.get() : nullptr; }
}  // namespace

void Rigidbody::OnEnable() { physics3d::GetWorld().AddBody(this); }

void Rigidbody::OnDisable() {
    if (physics3d::World* w = physics3d::CurrentWorld()) w->RemoveBody(this);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    // Only the three rotation bits change: 114 (FreezePositionX with all rotation) becomes 2 when
    // unfrozen.
    constraints = freeze ? constraints | RigidbodyConstraints::FreezeRotation
                         : constraints & ~RigidbodyConstraints::FreezeRotation;
    if (freeze) SetAngularVelocity({});
}

Vector3 Rigidbody::velocity() const {
    if (btRigidBody* b = Body(entry_)) return V(b->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(Vector3 v) {
    velocity_ = v;
    if (btRigidBody* b = Body(entry_)) {
        b->setLinearVelocity(Bt(v));
        // Bullet does not integrate a sleeping body, so without this the new velocity would have
        // no effect.
        if (!isKinematic) b->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = Body(entry_)) return V(b->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    angularVelocity_ = w;
    if (btRigidBody* b = Body(entry_)) {
        b->setAngularVelocity(Bt(w));
        if (!isKinematic) b->activate(true);
    }
}

Vector3 Rigidbody::position() const { return transform()->position(); }

void Rigidbody::SetPosition(Vector3 p) {
    transform()->SetPosition(p);
    // Teleport is handed no pose, so the transform must already hold the new one.
    if (physics3d::World* w = physics3d::CurrentWorld()) w->Teleport(this);
}

Quaternion Rigidbody::rotation() const { return transform()->rotation(); }

void Rigidbody::SetRotation(Quaternion q) {
    transform()->SetRotation(q);
    if (physics3d::World* w = physics3d::CurrentWorld()) w->Teleport(this);
}

void Rigidbody::MovePosition(Vector3 p) {
    // A later call before the target is used replaces it, so targets do not add up.
    if (entry_) movePosition_ = p;
    else transform()->SetPosition(p);
}

void Rigidbody::MoveRotation(Quaternion q) {
    if (entry_) moveRotation_ = q;
    else transform()->SetRotation(q);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    // The request is dropped, not stored, so it cannot act once the body turns dynamic.
    if (isKinematic) return;
    btRigidBody* b = Body(entry_);
    switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: {
        // Bullet divides by mass again, which cancels this factor: acceleration 3 at mass 2
        // becomes force 6.
        Vector3 f = mode == ForceMode::Acceleration ? force * SafeMass(mass) : force;
        if (b) b->applyCentralForce(Bt(f));
        else pendingForce_ += f;
        break;
    }
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: {
        Vector3 dv = mode == ForceMode::Impulse ? force / SafeMass(mass) : force;
        // The linear factor scales the change per axis, as setLinearVelocity does not apply it.
        if (b) b->setLinearVelocity(b->getLinearVelocity() + Bt(dv) * b->getLinearFactor());
        else velocity_ += dv;
        break;
    }
    }
    if (b) b->activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (isKinematic) return;
    btRigidBody* b = Body(entry_);
    switch (mode) {
    case ForceMode::Force:
        if (b) b->applyTorque(Bt(torque));
        else pendingTorque_ += torque;
        break;
    case ForceMode::Impulse:
        if (b) b->applyTorqueImpulse(Bt(torque));
        else pendingTorqueImpulse_ += torque;
        break;
    case ForceMode::Acceleration:
    case ForceMode::VelocityChange: {
        // An angular acceleration acts over one fixed step.
        Vector3 dw = mode == ForceMode::Acceleration ? torque * Time::fixedDeltaTime() : torque;
        if (b) b->setAngularVelocity(b->getAngularVelocity() + Bt(dw) * b->getAngularFactor());
        else angularVelocity_ += dw;
        break;
    }
    }
    if (b) b->activate(true);
}

void Rigidbody::Sleep() {
    btRigidBody* b = Body(entry_);
    if (!b || isKinematic) return;
    // Clearing both velocities keeps old motion from resuming on waking.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = Body(entry_); b && !isKinematic) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = Body(entry_);
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
