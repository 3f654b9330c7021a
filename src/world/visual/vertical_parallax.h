#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace game {

// Follows a target's local y at a rate, after every frame's updates (LateUpdate): own local y =
// target local y x rate + the own local y at creation (x and z kept).
class VerticalParallax : public engine::Component {
public:
    engine::Handle<engine::Transform> target;
    float rate = 0;

    void Awake() override { startY_ = transform()->localPosition().y; }
    void LateUpdate() override {
        const engine::Transform* t = target.Get();
        if (!t) return;
        engine::Vector3 p = transform()->localPosition();
        p.y = t->localPosition().y * rate + startY_;
        transform()->SetLocalPosition(p);
    }

private:
    float startY_ = 0;
};

}  // namespace game
