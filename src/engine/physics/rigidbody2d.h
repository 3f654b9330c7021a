#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Physics2DWorld;
namespace detail {
struct Rigidbody2DBinding;
}

// Dynamic: moved by gravity, forces and contacts. Kinematic: moved only by its velocity or
// MovePosition, pushes dynamic bodies, is not pushed. Static: does not move in the simulation.
enum class RigidbodyType2D { Dynamic, Kinematic, Static };
// Force: applied over the next fixed step (newtons). Impulse: an instant change of momentum.
enum class ForceMode2D { Force, Impulse };

// A body of the 2D physics for the colliders on its object and its children (those without a
// nearer rigidbody). It exists in the physics from OnEnable to OnDisable; values set before that
// are kept and applied then.
//
// Each fixed step: a transform moved by code since the last step moves the body there first
// (a teleport); after the step a moving (dynamic or kinematic) body writes its pose back to the
// transform: world x and y, and the change of its rotation about z (the world z position and any
// x/y rotation of the object stay). Bodies never sleep.
//
// Mass is the body's total mass (default 1), spread over its colliders' areas; a body without
// colliders keeps the mass at its origin.
class Rigidbody2D final : public Component {
public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    float mass() const { return mass_; }
    void SetMass(float value);  // at least 0.0001
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float value);
    float linearDrag() const { return linearDrag_; }
    void SetLinearDrag(float value);  // negative values are taken as 0
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float value);
    // false: the body and its colliders leave the simulation: no contacts, no triggers, no query
    // hits; pairs it was in end (Exit) at the next step.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool value);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool value);

    // World units per second.
    Vector2 velocity() const;
    void SetVelocity(Vector2 value);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // The body's world position and rotation (degrees) in the simulation.
    Vector2 position() const;
    float rotation() const;

    // Dynamic bodies only; nothing while the body is not in the physics.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPosition, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    // Moves the body to the position during the next fixed step (sweeping, so it pushes what is in
    // the way); a static body, or one not in the physics, is put there at once.
    void MovePosition(Vector2 worldPosition);
    void MoveRotation(float angleDegrees);

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class Physics2DWorld;
    std::unique_ptr<detail::Rigidbody2DBinding> binding_;
    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float mass_ = 1;
    float gravityScale_ = 1;
    float linearDrag_ = 0;
    float angularDrag_ = 0.05f;
    bool simulated_ = true;
    bool freezeRotation_ = false;
    Vector2 velocity_;
    float angularVelocity_ = 0;  // degrees per second
};

}  // namespace engine
