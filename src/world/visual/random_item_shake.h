#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class RectTransform;
}

namespace game {

// Shakes one interface element of a list at a time, sideways (local x = amount x sin(game time x
// speed)), for a random time in [minTime, maxTime], then puts it back and picks another one.
// Hooks: Start switches it off for good when the house unlocks everything, else remembers the
// positions and starts the first shake (an empty list: a warning, nothing shakes); Update shakes.
class RandomItemShake : public engine::Component {
public:
    std::vector<engine::Handle<engine::RectTransform>> objList;
    float speed = 1;
    float amount = 1;
    float minTime = 2;
    float maxTime = 4;

    void Start() override;
    void Update() override;

private:
    void NextShake();
    std::vector<engine::Vector3> startPositions_;
    int current_ = -1;
    float duration_ = 0;
    float elapsed_ = 0;
};

}  // namespace game
