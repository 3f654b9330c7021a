#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace game {

// One picture of the continue-for-an-ad screen and where it flies: local positions and scales.
struct PopupGraphicElement {
    engine::Handle<engine::GameObject> image;
    engine::Vector2 startingPosition;
    engine::Vector2 startScale{1, 1};
    engine::Vector2 endPosition;
    engine::Vector2 endScale{1, 1};
};

// The entry of the continue-for-an-ad screen: when enabled, the pictures jump to their start,
// then fly to their end 1.5 s later, and the scale-in elements pop up one after another from
// 1.8 s. Its tweens belong to the objects they move. Main thread only.
class ContinueForAdPopupAnimations : public engine::Component {
public:
    static constexpr float kMoveDelay = 1.5f;
    static constexpr float kMoveSeconds = 0.3f;
    static constexpr float kScaleInDelay = 1.8f;
    static constexpr float kScaleInStep = 0.2f;
    static constexpr float kScaleInSeconds = 0.4f;

    std::vector<PopupGraphicElement> popupStartGraphics;
    std::vector<engine::Handle<engine::GameObject>> scaleInElements;

    void OnEnable() override;
};

}  // namespace game
