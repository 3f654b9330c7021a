#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"

namespace game {

// In the first frame after each enable, puts its interface element at anchored position `pos`
// once (layouts that ran meanwhile do not move it back).
class StayInPositionOnEnable : public engine::Component {
public:
    engine::Vector2 pos;

    void OnEnable() override { pending_ = true; }
    void Update() override {
        if (!pending_) return;
        pending_ = false;
        if (auto* rt = dynamic_cast<engine::RectTransform*>(transform())) rt->SetAnchoredPosition(pos);
    }

private:
    bool pending_ = false;
};

}  // namespace game
