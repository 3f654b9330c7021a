#pragma once

#include <memory>

#include "engine/core/object.h"
#include "engine/skeleton/skeleton_animation.h"
#include "world/animation_list_base.h"

namespace game {

// The animation list of the demasking machine's skeleton: an idle and an active animation, both on
// track 0. Init() is called by the owner; nothing here plays them.
class DemaskingMachineAnimationsList : public AnimationListBase {
public:
    AnimationReferenceAsset IdleRef;
    AnimationReferenceAsset ActiveRef;
    engine::Handle<engine::SkeletonAnimation> skeleton;

    SkellyAni Idle;
    SkellyAni Active;

    // A controller over `skeleton`, the two references and TrackMovement (the track-0 record).
    std::shared_ptr<SkellyAnimationsController> Init() override;
};

}  // namespace game
