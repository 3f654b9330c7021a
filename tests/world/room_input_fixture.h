#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "progression/ball_shop_controller.h"
#include "support/engine_test.h"
#include "world/camera_movement.h"
#include "world/i_touchable.h"
#include "world/input_manager.h"
#include "world/world.h"

namespace game::testing {

// A touchable that records every touch it gets.
class TouchProbe : public engine::Component, public ITouchable {
public:
    std::vector<std::shared_ptr<KelvTouch>> got;
    void OnTouch(std::shared_ptr<KelvTouch> touch) override { got.push_back(std::move(touch)); }
};

// A house room without the house scene: a house controller that never wakes (only its fields are
// read), the camera at (0, 2.5, -10) with size 5 on a 1920x1080 screen (108 pixels per world unit,
// half width 8.89, so the camera x stays in [-11.11, 11.11] in a room 20 + 20 wide), a canvas with
// a raycaster, and the input manager. Objects are added by the tests.
class RoomInputTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject* worldObject = engine::GameObject::Create("World");
        worldObject->SetActive(false);
        world = worldObject->AddComponent<World>();
        World::instance = world;

        engine::GameObject* camObject = engine::GameObject::Create("Main Camera");
        camObject->tag = "MainCamera";
        camObject->transform()->SetPosition({0, 2.5f, -10});
        cam = camObject->AddComponent<engine::Camera>();
        mover = camObject->AddComponent<CameraMovement>();
        world->gameCamera = cam;
        world->camMovement = mover;

        gamesList = engine::GameObject::Create("GamesList");
        gamesList->SetActive(false);
        world->uiGamesList = gamesList;
        engine::GameObject* shopObject = engine::GameObject::Create("Shop");
        world->uiShop = shopObject->AddComponent<BallShopController>();  // hides itself: the shop is closed
        world->shopController = world->uiShop;

        canvas = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
        canvas->layer = 5;
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::GraphicRaycaster>();

        engine::GameObject* inputObject = engine::GameObject::Create("InputManager");
        input = inputObject->AddComponent<InputManager>();
        input->canvas = canvas;
        Step();  // Start hooks: the input manager takes its camera and raycaster
    }

    // An image of the canvas covering the screen rectangle from (x, y), w by h pixels.
    engine::GameObject* AddImage(const std::string& name, float x, float y, float w, float h) {
        engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(name, canvas->transform());
        go->layer = 5;
        auto* rt = static_cast<engine::RectTransform*>(go->transform());
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({w, h});
        rt->SetAnchoredPosition({x, y});
        go->AddComponent<engine::Image>();
        return go;
    }
    // A box collider of the given size at a world position.
    engine::GameObject* AddBox(const std::string& name, engine::Vector3 at, engine::Vector2 size,
                               engine::Transform* parent = nullptr) {
        engine::GameObject* go = engine::GameObject::Create(name, parent);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
        return go;
    }
    engine::Vector2 ScreenOf(engine::Vector2 worldPoint) const {
        return cam->WorldToScreenPoint({worldPoint.x, worldPoint.y, 0}).XY();
    }
    float CamX() const { return cam->transform()->position().x; }

    // Frame-stepping input: the engine applies reported events at the start of the next frame.
    void Down(engine::Vector2 screen, int finger = 0) {
        engine::Input::SyntheticTouchDown(finger, screen);
        Step();
    }
    void Move(engine::Vector2 screen, int finger = 0) {
        engine::Input::SyntheticTouchMove(finger, screen);
        Step();
    }
    void Up(engine::Vector2 screen, int finger = 0) {
        engine::Input::SyntheticTouchUp(finger, screen);
        Step();
    }

public:  // read by the case tables
    World* world = nullptr;
    engine::Camera* cam = nullptr;
    CameraMovement* mover = nullptr;
    engine::GameObject* gamesList = nullptr;
    engine::GameObject* canvas = nullptr;
    InputManager* input = nullptr;
};

}  // namespace game::testing
