/*
 * Connects a collider to the 3D physics world: it enters when enabled, leaves when disabled, and
 * takes its rigidbody and world shape from there.
 */
#include "engine/physics/collider.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/physics3d_world.h"

namespace engine {

void Collider::OnEnable() { physics3d::GetWorld().AddCollider(this); }

void Collider::OnDisable() {
    // With no current world there is nothing to leave, so this does not go through GetWorld.
    if (physics3d::World* w = physics3d::CurrentWorld()) w->RemoveCollider(this);
}

Rigidbody* Collider::attachedRigidbody() const { return physics3d::World::OwnerOf(*this); }

Bounds Collider::bounds() const {
    if (!entry_) return {};
    physics3d::WorldShape s = physics3d::ShapeOf(*this);
    if (s.kind == Shape::Sphere) return {s.center, {s.radius, s.radius, s.radius}};
    // Extents of the oriented box along the world axes.
    Vector3 ax = s.rotation * Vector3{s.halfExtents.x, 0, 0};
    Vector3 ay = s.rotation * Vector3{0, s.halfExtents.y, 0};
    Vector3 az = s.rotation * Vector3{0, 0, s.halfExtents.z};
    // Absolute values keep opposite signs from cancelling. Half extents (3, 1, 0) turned 90
    // degrees about z give ax = (0, 3, 0) and ay = (-1, 0, 0), so the extents are (1, 3, 0).
    return {s.center,
            {std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
             std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)}};
}

}  // namespace engine
