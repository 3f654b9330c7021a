#pragma once

#include "engine/core/component.h"
#include "engine/tween/ease.h"

namespace game {

// Developer aid for trying easings: key W pops `obj` from scale 0 to 1 over `duration` with
// `tweenType`; key R sets its scale to 0.
class TweenTest : public engine::Component {
public:
    engine::Handle<engine::GameObject> obj;
    engine::Ease tweenType = engine::Ease::Linear;
    float duration = 1;

    void Update() override;
};

}  // namespace game
