#include "world/skelly_animations_controller.h"

namespace game {

void SkellyAnimationsController::PlayAnimation(const std::string& animation, bool loop, Direction direction) {
    lastAnimation = animation;
    lastLoop = loop;
    lastDirection = direction;
    ++playCount;
}

}  // namespace game
