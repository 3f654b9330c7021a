#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point of a contact, as seen by the receiving side.
struct ContactPoint {
    Vector3 point;   // world position (midway between the two surfaces)
    Vector3 normal;  // unit normal pointing from the other collider towards this one
    float separation = 0;  // distance between the surfaces; negative when they overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What OnCollisionEnter/Stay/Exit receive: the OTHER side of the pair. The pointers are valid for
// the duration of the callback only (keep Handles across frames). In an exit whose other collider
// has been destroyed, collider, gameObject, transform and rigidbody are null.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Transform* transform = nullptr;    // the other collider's transform
    Rigidbody* rigidbody = nullptr;    // the other collider's attached rigidbody, or null
    // Velocity of the other side minus the velocity of this side, both taken before the fixed step
    // in which the contact was found (a static side counts as at rest).
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;  // empty in an exit

    int contactCount() const { return static_cast<int>(contacts.size()); }
    ContactPoint GetContact(int index) const {
        return index >= 0 && index < contactCount() ? contacts[index] : ContactPoint{};
    }
};

}  // namespace engine
