#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Rigidbody2D;
class Physics2DWorld;
namespace detail {
struct Joint2DBinding;
}

// A constraint between the Rigidbody2D on the joint's own object and either connectedBody or,
// when no body is connected, a fixed point of the world (connectedAnchor in world coordinates).
//
// The joint acts while it is live (enabled, its object active) and both bodies are in the physics.
// Changes (a new connected body, anchors, lengths; enabling, disabling) take effect at the next
// fixed step or query, so a drag can connect and disconnect a joint every drag. A connected body
// that is destroyed leaves the joint idle until another one is connected (it does not fall back to
// the world). Without a Rigidbody2D on its object the joint does nothing and logs one warning.
class Joint2D : public Component {
public:
    Joint2D();
    ~Joint2D() override;

    // The live Rigidbody2D on the joint's own object, or null.
    Rigidbody2D* attachedRigidbody() const;
    Rigidbody2D* connectedBody() const { return connectedBody_.Get(); }
    // Null connects the joint to the world.
    void SetConnectedBody(Rigidbody2D* body);
    // In the attached body's local space (no scale).
    Vector2 anchor() const { return anchor_; }
    void SetAnchor(Vector2 value);
    // In the connected body's local space, or a world point without a connected body.
    Vector2 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(Vector2 value);
    // Whether the two connected bodies still collide with each other (default false).
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool value);
    // True while the joint acts in the physics (brings pending changes in first).
    bool isConnected() const;

    void OnEnable() final;
    void OnDisable() final;

    // How the joint constrains the distance between its anchors (used by the physics).
    struct DistanceSpec {
        float length = 1;
        float minLength = 1;
        float maxLength = 1;
        float frequency = 0;  // 0: rigid within [minLength, maxLength]; > 0: a spring toward length
        float dampingRatio = 0;
    };
    virtual DistanceSpec Spec() const = 0;
    virtual const char* typeName() const = 0;

protected:
    void MarkChanged();

private:
    friend class Physics2DWorld;
    std::unique_ptr<detail::Joint2DBinding> binding_;
    Handle<Rigidbody2D> connectedBody_;
    bool hasConnectedBody_ = false;
    Vector2 anchor_;
    Vector2 connectedAnchor_;
    bool enableCollision_ = false;
};

// Keeps the anchors `distance` apart; with maxDistanceOnly they may come closer (a rope).
class DistanceJoint2D final : public Joint2D {
public:
    float distance() const { return distance_; }
    void SetDistance(float value);  // at least 0.005
    bool maxDistanceOnly() const { return maxDistanceOnly_; }
    void SetMaxDistanceOnly(bool value);
    DistanceSpec Spec() const override;
    const char* typeName() const override { return "DistanceJoint2D"; }

private:
    float distance_ = 1;
    bool maxDistanceOnly_ = false;
};

// A spring pulling the anchors toward `distance` apart, oscillating at `frequency` (Hz) with
// `dampingRatio` (0 none, 1 critical); frequency 0 makes it rigid. Like a rubber band it pulls and
// damps along the line between the anchors only, so a body moving across that line keeps swinging
// unless its drag calms it.
class SpringJoint2D final : public Joint2D {
public:
    float distance() const { return distance_; }
    void SetDistance(float value);  // at least 0.005
    float frequency() const { return frequency_; }
    void SetFrequency(float value);  // negative values are taken as 0
    float dampingRatio() const { return dampingRatio_; }
    void SetDampingRatio(float value);  // clamped to [0, 1]
    DistanceSpec Spec() const override;
    const char* typeName() const override { return "SpringJoint2D"; }

private:
    float distance_ = 0.005f;
    float frequency_ = 1;
    float dampingRatio_ = 0;
};

}  // namespace engine
