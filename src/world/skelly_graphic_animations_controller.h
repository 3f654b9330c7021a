#pragma once

#include <map>

#include "engine/core/object.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_animation.h"
#include "world/skelly_animations_controller.h"
#include "world/weighted_anim_list.h"

namespace game {

// The control layer of an interface skeleton: track records and play with a facing, like
// SkellyAnimationsController but with no skin switching, and mirrored: interface figures are
// drawn facing left, so Right flips them (scale x -1) and Left restores them (1).
// Main thread only; every call is a no-op on a destroyed or uninitialised renderer.
class SkellyGraphicAnimationsController {
public:
    explicit SkellyGraphicAnimationsController(engine::SkeletonAnimation* skeletonAnimation);

    engine::Handle<engine::SkeletonAnimation> skeletonAnimation;
    std::map<int, SkellyTrack> tracks;
    int animationIndex = 0;
    engine::TrackEntryPtr trackableEntry;

    SkellyAni AddRef(const AnimationReferenceAsset& asset, int trackInd);
    // The record of track i, made on first use with an empty animation queued on that track.
    SkellyTrack& GetTrackByIndex(int i);
    engine::TrackEntryPtr PlayAnimation(const SkellyAni& animation, bool loop, Direction dir);
    void Turn(Direction dir);
};

}  // namespace game
