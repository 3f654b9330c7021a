#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/skeleton/skeleton_animation.h"
#include "world/skelly_graphic_animations_controller.h"

namespace game {

// One animation an interface skeleton plays when it starts.
struct PlayableAnimation {
    AnimationReferenceAsset asset;
    AnimationTrack track = AnimationTrack::Body;
    bool loop = false;
    Direction dir = Direction::Neutral;
    SkellyAni anim;  // built at Start
};

// Plays a fixed set of animations on an interface skeleton. Start: a controller over `skeleton`,
// each entry's reference on its track, TrackMovement = the track-0 record, then every entry
// played in array order with its loop flag and facing (so on one track the last entry wins).
class PlayAnimations : public engine::Component {
public:
    engine::Handle<engine::SkeletonAnimation> skeleton;
    std::vector<PlayableAnimation> playableAnims;
    std::unique_ptr<SkellyGraphicAnimationsController> actions;
    SkellyTrack TrackMovement;

    void Start() override;
};

}  // namespace game
