#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sorting_group.h"
#include "engine/skeleton/skeleton_animation.h"
#include "world/skelly_animations_controller.h"

namespace game {

// Stand-in of the doll's states until the doll actor is built (only those used so far).
enum class AnimalState { Idle = 0, ShowAffection };

// The animations a doll picks from (stand-in: the body idles only).
struct DollAnimList {
    std::vector<std::string> bodyIdles;
};

// Stand-in of the doll actor until it is built: the references the camera close-up works with,
// a collision switch and a state that are only recorded.
class BaseAnimalBehaviour : public engine::Component {
public:
    engine::Handle<engine::Rigidbody> rb;
    engine::Handle<engine::SortingGroup> sortingGroup;
    engine::Handle<engine::SkeletonAnimation> skeletonAnimation;
    std::shared_ptr<SkellyAnimationsController> animController;  // made over skeletonAnimation
    DollAnimList dollAnimList;

    AnimalState state = AnimalState::Idle;
    bool collisionEnabled = true;

    void EnableCollision(bool enable) { collisionEnabled = enable; }
    void SetState(AnimalState newState) { state = newState; }
};

}  // namespace game
