#include "world/dragging.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace game {

void Dragging::Awake() {
    if (!joint) joint = GetComponent<engine::SpringJoint2D>();
    if (engine::SpringJoint2D* j = joint.Get()) j->SetEnabled(false);  // idle until something is dragged
}

void Dragging::dragObject(engine::Rigidbody2D* body, std::shared_ptr<KelvTouch> dragTouch) {
    engine::SpringJoint2D* j = joint.Get();
    if (!j || !body || !dragTouch) return;
    touch = std::move(dragTouch);
    j->SetConnectedBody(body);
    j->SetEnabled(true);
}

void Dragging::stopDragging() {
    touch.reset();
    if (engine::SpringJoint2D* j = joint.Get()) {
        // Disabled, not re-pointed at the world: a joint without a connected body holds to a point.
        j->SetEnabled(false);
        j->SetConnectedBody(nullptr);
    }
}

engine::Vector3 Dragging::PointAtDepth(const engine::Camera& camera, engine::Vector2 screen, float depth) {
    engine::Vector3 w = camera.ScreenToWorldPoint({screen.x, screen.y, 0});
    const engine::Transform* t = camera.transform();
    float theta = t->eulerAngles().x * engine::Mathf::Deg2Rad;
    float s = std::sin(engine::Mathf::PI / 2 - theta);
    if (std::fabs(s) < 1e-6f) return w;  // a ray along the floor never reaches the depth
    return w - t->forward().Normalized() * ((w.z - depth) / s);
}

void Dragging::Update() {
    if (!touch) return;
    engine::Camera* cam = touch->camSpace.Get();
    if (!cam) return;
    transform()->SetPosition(PointAtDepth(*cam, touch->touch.position, z));
}

}  // namespace game
