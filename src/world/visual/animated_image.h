#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class RectTransform;
}

namespace game {

// Twinkling decorations: at the first frame every listed element starts its scale pop and its
// colour pulse, each after its own random delay in [minDelay, maxDelay]. An entry that is gone or
// lacks one of the two components is left out of that part (one warning per gap).
class AnimatedImage : public engine::Component {
public:
    std::vector<engine::Handle<engine::RectTransform>> objList;
    float minDelay = 0;
    float maxDelay = 1;

    void Start() override;
};

}  // namespace game
