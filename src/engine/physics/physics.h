#pragma once

#include <cmath>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

// Whether a query reports triggers: as Physics::queriesHitTriggers says, never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;  // surface normal at the hit, pointing out of the collider
    float distance = 0;
    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

// The 3D physics world (over Bullet): settings, queries and collision filtering.
//
// The simulation runs in the frame loop's fixed steps: each fixed step, after the FixedUpdate hooks,
// the FixedPhysics system (registered the first time a collider or rigidbody is enabled after a
// process reset) moves kinematic bodies to their transforms, steps the world once by
// Time::fixedDeltaTime(), writes dynamic poses back to their transforms, and then sends the
// contact and trigger callbacks below. The world and everything in it go with
// ProcessState::ResetAll().
//
// Callbacks (Component::OnCollisionEnter/Stay/Exit, OnTriggerEnter/Stay/Exit), per pair of colliders:
//   - A pair of two solid colliders reports collisions when at least one of them belongs to a
//     non-kinematic rigidbody. A pair where either collider is a trigger reports triggers when at
//     least one of them belongs to a rigidbody (kinematic or not). Static-static pairs, the
//     colliders of one rigidbody among themselves, ignored pairs (IgnoreCollision, the layer
//     matrix) and bodies with detectCollisions off report nothing.
//   - Enter is sent in the first fixed step in which the pair touches, Stay in each later fixed
//     step while it still touches (not in the step of the Enter), Exit in the first fixed step in
//     which it no longer touches. A pair also ends, with an Exit in the next fixed step, when
//     either collider is disabled, its object deactivated or destroyed, the pair becomes ignored,
//     a collider changes between solid and trigger, or the body becomes kinematic against a static
//     collider. Solids touch when their surfaces are within 0.01 of each other; triggers when they
//     overlap.
//   - Each side's callbacks go to every component (enabled or not, as long as it has awoken and is
//     not being destroyed) on the collider's own object and, when the collider sits on a child of
//     its rigidbody, also on the rigidbody's object. A side is skipped while its object is inactive
//     or being destroyed, and when its collider no longer exists; so an exit caused by destroying
//     one side goes to the other side only. The argument describes the other side: OnTrigger*
//     gets the other collider, OnCollision* a Collision (collision.h). In an exit whose other
//     collider has been destroyed, OnTriggerExit gets null and the Collision's pointers are null.
//   - Order within a fixed step: all exits, then all enters, then all stays; within each group by
//     the pair (lower collider instance id, then higher); within a pair the side with the lower
//     collider id first. Triggers and collisions of the same pair cannot coexist.
//   - Callbacks may destroy objects, disable colliders or change bodies: events are collected
//     first and sent through Handles, so a receiver or other side gone meanwhile is skipped (an
//     enter or stay whose other side is gone is not sent; the pair ends in the next step). A side
//     that was not sent a pair's enter is sent none of its stays and not its exit. Structural
//     changes take effect at the next fixed step.
//
// Queries (OverlapSphere, Raycast) use the colliders' current transforms and see every enabled
// collider at once, including ones added this frame.
class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int AllLayers = ~0;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;

    // Acceleration of bodies that use gravity; default (0, -9.81, 0).
    static Vector3 gravity();
    static void SetGravity(Vector3 g);
    // Whether queries report triggers by default (true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);

    // Enabled colliders on the layers of layerMask that overlap (or touch) the sphere, in order of
    // instance id.
    static std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(Vector3 position, float radius, int layerMask = AllLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The nearest collider hit by the ray within maxDistance. Colliders that contain the origin are
    // not hit. A zero direction hits nothing; other directions are normalised.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = INFINITY,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = INFINITY,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = INFINITY,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Makes the pair of colliders pass through each other (no contacts, no callbacks) or restores
    // it. Kept while the colliders are disabled; forgotten when either is destroyed.
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider* a, const Collider* b);
    // The layer collision matrix (layers 0..31, symmetric; all pairs collide by default). It
    // filters contacts and triggers, not queries (those take a layer mask).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Bit i set when `layer` collides with layer i.
    static int GetLayerCollisionMask(int layer);
};

}  // namespace engine
