/*
 * Plays animations on an interface skeleton through track records made on demand. PlayAnimation
 * turns the figure, fetches the record, starts the animation and stores the new entry in the
 * record, whose time scale then applies to it.
 */
#include "world/skelly_graphic_animations_controller.h"

namespace game {

SkellyGraphicAnimationsController::SkellyGraphicAnimationsController(engine::SkeletonAnimation* renderer)
    : skeletonAnimation(renderer) {
    if (renderer) renderer->Initialize();
}

SkellyAni SkellyGraphicAnimationsController::AddRef(const AnimationReferenceAsset& asset, int trackInd) {
    // Moves the counter to the track after the one given: trackInd 2 leaves 3.
    animationIndex = trackInd + 1;
    return SkellyAni{asset.animationName, "", trackInd};
}

SkellyTrack& SkellyGraphicAnimationsController::GetTrackByIndex(int i) {
    auto it = tracks.find(i);
    if (it != tracks.end()) return it->second;
    SkellyTrack& record = tracks[i];
    record.index = i;
    record.timeScale = 1;
    engine::SkeletonAnimation* r = skeletonAnimation.Get();
    engine::AnimationState* st = r ? r->state() : nullptr;
    // With no state the record is still made, holding a null entry.
    record.setAnimation(st ? st->AddEmptyAnimation(i, 0, 0) : nullptr);
    return record;
}

engine::TrackEntryPtr SkellyGraphicAnimationsController::PlayAnimation(const SkellyAni& animation, bool loop,
                                                                       Direction dir) {
    Turn(dir);
    SkellyTrack& record = GetTrackByIndex(animation.index);
    engine::SkeletonAnimation* r = skeletonAnimation.Get();
    engine::AnimationState* st = r ? r->state() : nullptr;
    if (!st) return nullptr;
    engine::TrackEntryPtr entry = st->SetAnimation(animation.index, animation.Name(), loop);
    // A null entry is not stored, so the record keeps the one it had.
    if (entry) record.setAnimation(entry);
    return entry;
}

void SkellyGraphicAnimationsController::Turn(Direction dir) {
    engine::SkeletonAnimation* r = skeletonAnimation.Get();
    engine::Skeleton* s = r ? r->skeleton() : nullptr;
    if (!s) return;
    // Both signs are the reverse of SkellyAnimationsController::Turn, so the two are not
    // interchangeable.
    if (dir == Direction::Right) s->scaleX = -1;
    if (dir == Direction::Left) s->scaleX = 1;
}

}  // namespace game
