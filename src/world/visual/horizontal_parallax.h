#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace game {

// Follows a target's local x at a rate, after every frame's updates (LateUpdate): own local x =
// target local x x rate + the own local x at creation (y and z kept).
class HorizontalParallax : public engine::Component {
public:
    engine::Handle<engine::Transform> target;
    float rate = 0;

    void Awake() override { startX_ = transform()->localPosition().x; }
    void LateUpdate() override {
        const engine::Transform* t = target.Get();
        if (!t) return;
        engine::Vector3 p = transform()->localPosition();
        p.x = t->localPosition().x * rate + startX_;
        transform()->SetLocalPosition(p);
    }

private:
    float startX_ = 0;
};

}  // namespace game
