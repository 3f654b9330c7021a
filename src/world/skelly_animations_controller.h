#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

// Which way a doll faces while an animation plays.
enum class Direction { Neutral = 0, Left, Right };

// Stand-in of the skeletal-animation control layer until it is built: remembers the last
// animation asked for (name, looping, facing); nothing is animated yet.
class SkellyAnimationsController : public engine::Component {
public:
    std::string lastAnimation;
    bool lastLoop = false;
    Direction lastDirection = Direction::Neutral;
    int playCount = 0;

    void PlayAnimation(const std::string& animation, bool loop, Direction direction);
};

}  // namespace game
