/*
 * Turns weighted assets into playable list entries by registering each with the controller on one
 * track.
 */
#include "world/animation_list_base.h"

namespace game {

void AnimationListBase::AddRefs(WeightedAnimList& anims, const std::vector<WeightedAsset>& refs, int track) {
    anims = WeightedAnimList();
    if (!actions) return;
    for (const WeightedAsset& r : refs) anims.Add(actions->AddRef(r.asset, track), r.weight, r.playInToy);
}

}  // namespace game
