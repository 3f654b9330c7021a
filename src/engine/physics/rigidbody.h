#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

namespace physics3d {
struct BodyEntry;
class World;
}  // namespace physics3d

// How AddForce / AddTorque use their vector: a force (N, over the next fixed step), an
// acceleration (m/s², over the next fixed step, mass ignored), an impulse (N·s, at once) or a
// velocity change (m/s, at once, mass ignored).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Axes a rigidbody may not move along or turn about (world axes).
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll = ((1 << 1) | (1 << 2) | (1 << 3)) | ((1 << 4) | (1 << 5) | (1 << 6)),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<int>(a) & static_cast<int>(RigidbodyConstraints::FreezeAll));
}
constexpr bool HasAll(RigidbodyConstraints value, RigidbodyConstraints bits) { return (value & bits) == bits; }

// Stored for the renderer; the headless simulation does not interpolate.
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

// A simulated body. It takes part from OnEnable to OnDisable (a disabled Rigidbody leaves the
// simulation and its colliders become static). One per object: a second one logs a warning and
// takes no part. Its colliders are the enabled colliders on its
// object and on children that have no Rigidbody of their own; with none it still falls, touching
// nothing.
//
// Pose and transform, each fixed step (FixedPhysics phase, after FixedUpdate):
//   - before the step, a kinematic body is moved to its transform's world pose (things it pushes
//     see the velocity of that move; a jump of more than 2 units in one step counts as placing it
//     there, without velocity); a dynamic body whose transform was changed by game code since the
//     last step is placed there (teleported, velocity kept);
//   - after the step, a dynamic body writes its world position and rotation to its transform
//     (the rotation is left alone while every rotation axis is frozen).
//
// The plain fields are read at each fixed step. Their meaning: mass in kg (values below 1e-7 are
// taken as 1e-7); drag and angularDrag slow the body each step by 1 / (1 + drag * dt); useGravity
// applies Physics::gravity(); a kinematic body is moved only by its transform (or MovePosition)
// and is not pushed; detectCollisions false takes its colliders out of all contacts, triggers and
// queries. The centre of mass is the body's origin.
class Rigidbody : public Component {
public:
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool detectCollisions = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;

    bool freezeRotation() const { return HasAll(constraints, RigidbodyConstraints::FreezeRotation); }
    void SetFreezeRotation(bool freeze);

    // Linear velocity (m/s) and angular velocity (radians/s, world axes). Setting one wakes the body.
    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 w);

    // The body's world pose (that of its transform). Setting it places the body there at once,
    // without velocity, and moves the transform with it.
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    // Moves the body to the pose at the next fixed step: a kinematic body travels there (pushing
    // what is in the way), a dynamic one is placed there.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);

    // Ignored by kinematic bodies. Force and Acceleration act during the next fixed step.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    // A resting body falls asleep after a while (velocity exactly zero until something wakes it:
    // a contact, a velocity, a force, a move, a touching collider going away).
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics3d::World;
    physics3d::BodyEntry* entry_ = nullptr;  // set while the body is live
    // Held while there is no simulated body yet (before the first fixed step after OnEnable).
    Vector3 velocity_;
    Vector3 angularVelocity_;
    Vector3 pendingForce_;
    Vector3 pendingTorque_;
    Vector3 pendingTorqueImpulse_;
    std::optional<Vector3> movePosition_;
    std::optional<Quaternion> moveRotation_;
};

}  // namespace engine
