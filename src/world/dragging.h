#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/physics/joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "world/kelv_touch.h"

namespace game {

// Drags a body with a spring: the joint on this object (which needs a kinematic Rigidbody2D of
// its own) is connected to the dragged body, and each frame (Update) while dragging this object is
// put where the camera ray through the finger's screen point reaches depth `z`, so the spring
// pulls the body after the finger.
class Dragging : public engine::Component {
public:
    engine::Handle<engine::SpringJoint2D> joint;  // on this object; found there when not set
    float z = 0;
    std::shared_ptr<KelvTouch> touch;

    void Awake() override;
    void Update() override;

    void dragObject(engine::Rigidbody2D* body, std::shared_ptr<KelvTouch> dragTouch);
    void stopDragging();
    bool isDragging() const { return touch != nullptr; }

    // Where the ray from the camera through a screen point reaches depth z.
    static engine::Vector3 PointAtDepth(const engine::Camera& camera, engine::Vector2 screen, float depth);
};

}  // namespace game
