#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

// The shared easing curves of the scale animations and animated buttons (index into the table).
enum class AnimationCurves { Spring = 0, BoomBox = 1, CustomSpring = 2 };

// The curve table (scene data) that scale animations and animated buttons look their curve up in.
class AnimationCurvesPrefab : public engine::Component {
public:
    std::vector<engine::AnimationCurve> animationCurves;

    // The curve of that type; a flat curve at 0 when the table has none.
    engine::AnimationCurve GetCurveByType(AnimationCurves type) const {
        const auto i = static_cast<size_t>(type);
        return i < animationCurves.size() ? animationCurves[i] : engine::AnimationCurve();
    }
};

}  // namespace game
