#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "world/skelly_animations_controller.h"
#include "world/weighted_anim_list.h"

namespace game {

// Base of the scene components that turn a skeleton's animation assets into weighted lists and
// make its controller. Init() is called by the owner (the doll in its start sequence), not by a
// frame hook.
class AnimationListBase : public engine::Component {
public:
    SkellyTrack TrackMovement;  // the track-0 record: the movement track
    std::shared_ptr<SkellyAnimationsController> actions;

    // Builds the lists and the controller; the base makes none.
    virtual std::shared_ptr<SkellyAnimationsController> Init() { return nullptr; }

    // Replaces `anims` with one entry per asset, in order, each on `track` with the asset's weight
    // and furniture flag. Needs `actions`; without it `anims` is left empty.
    void AddRefs(WeightedAnimList& anims, const std::vector<WeightedAsset>& refs, int track);
};

}  // namespace game
