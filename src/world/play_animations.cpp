/*
 * Builds the references of all entries before playing the first, since each play call needs its
 * entry's `anim` filled in.
 */
#include "world/play_animations.h"

namespace game {

void PlayAnimations::Start() {
    actions = std::make_unique<SkellyGraphicAnimationsController>(skeleton.Get());
    for (PlayableAnimation& p : playableAnims) p.anim = actions->AddRef(p.asset, static_cast<int>(p.track));
    TrackMovement = actions->GetTrackByIndex(0);
    for (const PlayableAnimation& p : playableAnims) actions->PlayAnimation(p.anim, p.loop, p.dir);
}

}  // namespace game
