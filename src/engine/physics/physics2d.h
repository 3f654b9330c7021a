#pragma once

#include <cmath>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/joint2d.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

class GameObject;
class Transform;

// The 2D physics (over Box2D), stepped in the FixedPhysics phase of each fixed step
// (Time::fixedDeltaTime, 8 velocity and 3 position iterations). Main thread only. The world is
// made when the first collider, rigidbody or joint becomes live, and everything (world, settings,
// ignore lists) goes back to the defaults in ProcessState::ResetAll.
//
// One fixed step: transforms moved since the last step are brought into the physics, the world
// steps, moving bodies write their poses back to their transforms, then the contact and trigger
// callbacks of the step are sent.
//
// Callbacks, per pair of colliders:
//   - OnCollisionEnter2D in the first step the two touch, OnCollisionStay2D in every later step
//     they still touch, OnCollisionExit2D in the step they part. The same for triggers with
//     OnTriggerEnter2D/Stay2D/Exit2D (a pair is a trigger pair when either collider is a trigger).
//   - Exit is also sent at once when either collider stops being live (disabled, its object
//     deactivated, destroyed) while the pair touches; a pair whose rigidbody stops being simulated
//     or becomes non-dynamic ends at the next step.
//   - A trigger pair needs a Rigidbody2D (of any type) on at least one side; a solid pair needs a
//     dynamic body on at least one side. Colliders on the same body, ignored pairs and ignored
//     layer pairs make no pair.
//   - Receivers: the active and enabled components of each collider's object, and of its attached
//     rigidbody's object when that is another object; components pending destroy are skipped.
//   - Order: pairs by the instance ids of their colliders (lower first, then the other), each pair
//     sending to the lower id's side first.
//   - Callbacks may destroy, disable or create colliders and bodies: a pair whose collider went
//     away meanwhile is skipped (it got its Exit when it went). Exceptions are logged, not passed on.
//   - Solid contacts are those Box2D found at the start of the step, so an Enter comes in the step
//     after the shapes first overlap; trigger overlaps are tested after the step.
//
// Queries test the real shapes (not their boxes) of live colliders whose body is simulated and whose
// object's layer is in the mask (bit 1 << layer); triggers count unless queriesHitTriggers is off.
// Points on an edge are inside. The "first" collider of a query is the one with the lowest world z
// of its object (nearest the camera, which looks along +z), ties going to the earlier created
// collider (lower instance id); the *All variants return that order. Results are raw pointers,
// valid until something is destroyed.

// One point of contact of a collision; the normal points from the other collider toward the
// receiver's collider.
struct ContactPoint2D {
    Vector2 point;
    Vector2 normal;
    float separation = 0;  // negative while the shapes overlap
};

// What a collision callback receives. Pointers are valid during the callback.
struct Collision2D {
    Collider2D* collider = nullptr;         // the other object's collider
    Collider2D* otherCollider = nullptr;    // the receiver's own collider
    GameObject* gameObject = nullptr;       // collider's object
    Transform* transform = nullptr;         // collider's transform
    Rigidbody2D* rigidbody = nullptr;       // collider's attached rigidbody (may be null)
    Rigidbody2D* otherRigidbody = nullptr;  // the receiver's attached rigidbody (may be null)
    // The other body's velocity minus the receiver's; on Enter as they met (before the step's
    // contact response).
    Vector2 relativeVelocity;
    std::vector<ContactPoint2D> contacts;  // empty on Exit

    int contactCount() const { return static_cast<int>(contacts.size()); }
    ContactPoint2D GetContact(int index) const;  // a default point out of range
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    float fraction = 0;  // of the ray's length (Physics2D::kMaxRayLength for an unlimited ray)

    Rigidbody2D* rigidbody() const;
    Transform* transform() const;
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    static constexpr int AllLayers = ~0;
    // How far an unlimited ray reaches.
    static constexpr float kMaxRayLength = 100000;

    static Vector2 gravity();  // (0, -9.81) at start
    static void SetGravity(Vector2 value);
    static bool queriesHitTriggers();  // true at start
    static void SetQueriesHitTriggers(bool value);

    static Collider2D* OverlapPoint(Vector2 point, int layerMask = AllLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = AllLayers);
    // The axis-aligned box with opposite corners pointA and pointB.
    static Collider2D* OverlapArea(Vector2 pointA, Vector2 pointB, int layerMask = AllLayers);
    static std::vector<Collider2D*> OverlapAreaAll(Vector2 pointA, Vector2 pointB, int layerMask = AllLayers);
    // A box of `size` around `center`, turned `angle` degrees counter-clockwise.
    static Collider2D* OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask = AllLayers);
    static std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angle,
                                                  int layerMask = AllLayers);
    static Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask = AllLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, int layerMask = AllLayers);

    // The nearest hit along the ray (direction need not be normalised). A collider that contains
    // the origin is hit there (distance 0, normal against the direction). A zero direction or
    // distance finds only the colliders at the origin (normal zero for a zero direction).
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = INFINITY,
                                int layerMask = AllLayers);
    // Every collider hit, nearest first (one hit per collider; ties as the queries order them).
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = INFINITY,
                                                int layerMask = AllLayers);

    // Pairs and layer pairs that make no contacts, no trigger pairs (queries still see them).
    static void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b);
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);  // layers 0..31
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Brings every transform change into the physics now (queries and steps do this themselves).
    static void SyncTransforms();
};

}  // namespace engine
