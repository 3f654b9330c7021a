#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/platform/device.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "support/engine_test.h"

namespace engine::uitest {

// A fixture with a small screen and helpers that build user-interface objects.
class UiTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Device::SetScreenSize(800, 600);
    }

public:
    // A root overlay canvas with a raycaster.
    Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name);
        auto* c = go->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        go->AddComponent<GraphicRaycaster>();
        return c;
    }

    // A point-anchored rectangle (anchors and pivot at the centre unless changed).
    static RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 pos, Vector2 size) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }

    // A rectangle with an Image (a raycast target).
    static Image* MakeImage(const std::string& name, Transform* parent, Vector2 pos, Vector2 size) {
        return MakeRect(name, parent, pos, size)->gameObject()->AddComponent<Image>();
    }

    // Finger events, each followed by one frame.
    void Down(Vector2 p, int finger = 0) {
        Input::SyntheticTouchDown(finger, p);
        Step();
    }
    void Move(Vector2 p, int finger = 0) {
        Input::SyntheticTouchMove(finger, p);
        Step();
    }
    void Up(Vector2 p, int finger = 0) {
        Input::SyntheticTouchUp(finger, p);
        Step();
    }
    void Tap(Vector2 p, int finger = 0) {
        Down(p, finger);
        Up(p, finger);
    }
};

}  // namespace engine::uitest
