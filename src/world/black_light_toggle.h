#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/skeleton/skeleton_animation.h"

namespace game {

// Stand-in of the black-light mode until it is built: only the registry of skeletons it will tint.
class BlackLightToggle : public engine::Component {
public:
    // Registers a skeleton for tinting (a skeleton already listed is not added twice).
    static void AddSkeletonAnimObject(engine::SkeletonAnimation* skeleton);
    static const std::vector<engine::Handle<engine::SkeletonAnimation>>& SkeletonAnimObjects();
};

}  // namespace game
