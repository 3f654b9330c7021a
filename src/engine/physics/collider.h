#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Rigidbody;
namespace physics3d {
struct ColliderEntry;
class World;
}  // namespace physics3d

// Surface values of a collider. Where two colliders touch, the simulation uses the average of
// their frictions and the average of their bouncinesses (0 = no bounce, 1 = keeps its speed).
// A rigidbody with several solid colliders takes the material of its first one (lowest id).
struct PhysicsMaterial {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0;
};

// Base of the 3D colliders (SphereCollider, BoxCollider).
//
// A collider takes part in the simulation from OnEnable to OnDisable: switching it off with
// SetEnabled(false), deactivating its object or destroying it takes it out (touching pairs get
// their exit callbacks in the next fixed step, see physics.h). Its size follows its transform's
// lossy scale; field changes are picked up at the next fixed step (queries see them at once).
//
// A collider belongs to the nearest enabled Rigidbody on its own object or a parent
// (attachedRigidbody) and moves with it; without one it is static. Static colliders may still
// be moved through their transform: the new pose is used from the next fixed step.
//
// A trigger (isTrigger) has no contact response: things pass through it, and it reports
// OnTriggerEnter/Stay/Exit instead of collisions.
class Collider : public Component {
public:
    enum class Shape { Sphere, Box };

    bool isTrigger = false;
    PhysicsMaterial material;

    Shape shape() const { return shape_; }
    // World-space axis-aligned box around the collider; zero while it is not enabled and active.
    Bounds bounds() const;
    // The enabled Rigidbody on this object or the nearest parent, or null (static collider).
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit Collider(Shape s) : shape_(s) {}

private:
    friend class physics3d::World;
    Shape shape_;
    physics3d::ColliderEntry* entry_ = nullptr;  // set while the collider is live
};

}  // namespace engine
