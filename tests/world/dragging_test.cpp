/*
 * Checks how a drag starts, where it points and how it pulls. The first test compares the event
 * system's drag threshold with the screen density, the second turns a screen point into a world
 * point at a given depth, and the third runs a whole drag. In that run the handle follows the
 * finger and a spring joint draws the doll's body after it, until the drag is stopped and the
 * spring is switched off.
 */
#include "world/dragging.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/physics/physics2d.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "support/engine_test.h"
#include "world/drag_threshold.h"

namespace game {
namespace {

using engine::Vector3;

class DraggingTest : public testsupport::EngineTest {};

TEST_F(DraggingTest, DragThresholdFollowsTheScreenDensity) {
    struct Case {
        float dpi;
        int pixels;
    };
    // The expected pixels fit dpi * 8 / 100, rounded to the nearest whole: 160 gives 12.8 and so
    // 13, 480 gives 38.4 and so 38.
    for (Case c : {Case{96, 8}, Case{100, 8}, Case{160, 13}, Case{320, 26}, Case{480, 38}}) {
        SCOPED_TRACE(c.dpi);
        engine::Device::SetDpi(c.dpi);
        engine::GameObject* go = engine::GameObject::Create("EventSystem");
        // The object stays inactive until both components are on it, so the threshold finds the
        // event system beside it when it comes alive.
        go->SetActive(false);
        auto* events = go->AddComponent<engine::EventSystem>();
        go->AddComponent<DragThreshold>();
        go->SetActive(true);
        EXPECT_EQ(events->pixelDragThreshold, c.pixels);
        engine::Object::DestroyImmediate(go);
    }
}

TEST_F(DraggingTest, PointAtDepthFollowsTheCameraRay) {
    engine::GameObject* go = engine::GameObject::Create("Camera");
    go->transform()->SetPosition({2, 3, -10});
    engine::Camera* cam = go->AddComponent<engine::Camera>();
    // The centre of a 1920 x 1080 screen looks straight along the camera, so x and y stay the
    // camera's own.
    Vector3 straight = Dragging::PointAtDepth(*cam, {960, 540}, -4);
    EXPECT_NEAR(straight.x, 2, 1e-4);
    EXPECT_NEAR(straight.y, 3, 1e-4);
    EXPECT_NEAR(straight.z, -4, 1e-4);
    go->transform()->SetEulerAngles({30, 0, 0});  // looking down at the floor
    Vector3 tilted = Dragging::PointAtDepth(*cam, {960, 540}, 0);
    EXPECT_NEAR(tilted.z, 0, 1e-3) << "the point lies at the asked depth";
    // The plane z = 0 is 10 units ahead, so a ray tilted down by 30 degrees drops 10 * tan(30) =
    // 5.77 on the way and meets it at y = -2.77.
    EXPECT_NEAR(tilted.y, 3 - 10 * std::tan(30 * engine::Mathf::Deg2Rad), 1e-3);
}

TEST_F(DraggingTest, SpringPullsTheBodyAfterTheFingerUntilLetGo) {
    // Without gravity the spring alone moves the doll.
    engine::Physics2D::SetGravity({0, 0});
    engine::GameObject* camObject = engine::GameObject::Create("Camera");
    camObject->transform()->SetPosition({0, 0, -10});
    engine::Camera* cam = camObject->AddComponent<engine::Camera>();

    engine::GameObject* handle = engine::GameObject::Create("DragHandle");
    handle->SetActive(false);
    handle->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto* spring = handle->AddComponent<engine::SpringJoint2D>();
    spring->SetFrequency(4);
    spring->SetDampingRatio(1);
    auto* drag = handle->AddComponent<Dragging>();
    handle->SetActive(true);
    EXPECT_FALSE(spring->enabled()) << "idle until something is dragged";

    engine::GameObject* dollObject = engine::GameObject::Create("Doll");
    auto* body = dollObject->AddComponent<engine::Rigidbody2D>();
    body->SetLinearDrag(2);

    // The test and the drag share this touch, so changing its position below is what moves the
    // finger.
    auto touch = std::make_shared<KelvTouch>(960.0f, 540.0f, cam);
    drag->dragObject(body, touch);
    EXPECT_TRUE(drag->isDragging());
    touch->touch.position = {960 + 3 * 108, 540};  // 3 world units to the right
    StepSeconds(2);
    EXPECT_NEAR(handle->transform()->position().x, 3, 1e-3);
    // The doll gets a wider tolerance than the handle because it only follows through the spring.
    EXPECT_NEAR(dollObject->transform()->position().x, 3, 0.3f);

    drag->stopDragging();
    Vector3 dropped = dollObject->transform()->position();
    // The finger jumps to the other side, so a body still being pulled would leave its place by
    // far more than 0.3.
    touch->touch.position = {960 - 3 * 108, 540};
    StepSeconds(1);
    EXPECT_FALSE(spring->enabled());
    EXPECT_NEAR(dollObject->transform()->position().x, dropped.x, 0.3f) << "no longer pulled";
    EXPECT_NEAR(handle->transform()->position().x, 3, 1e-3) << "the handle stays put";
}

}  // namespace
}  // namespace game
