/*
 * Plays the doll's outfit animation and cuts it to the drawn choice by jumping between its events,
 * while the closet's own skeleton plays beside it. The end event arms the completion that finishes
 * the use.
 */
#include "world/furniture/furniture_closet.h"

#include "engine/core/random.h"
#include "world/doll_anim_list.h"
#include "world/doll_behaviour.h"

namespace game {

void FurnitureCloset::BeginEquip(engine::GameObject* obj) {
    randomAnim = static_cast<RandomAnim>(engine::Random::Range(0, 3));
    SingleSeatFurniture::BeginEquip(obj);
    SetTag(closetSkeAnim.Get(), kLitTag);
}

void FurnitureCloset::BeginToyAnimation() {
    PlayPieceSound(SoundsFX::ClosetOpen, 1, 0);
    const DollAnimList* lists = DollLists();
    if (!lists) return;
    PlayDollAnim(lists->closet, 0, true, Direction::Right);
    StartHandlingLoopEvents(DollSkeleton());
    closetTrackEntry = PlayOwn(closetSkeAnim.Get(), kClosetAnimation, false);
    MoveToDollEventTime(EVENT_START2, closetTrackEntry.get(), closetSkeAnim.Get());
}

void FurnitureCloset::HandleAnimationEvents(engine::TrackEntry& entry, const engine::SkeletonEvent& e) {
    // With CLOTH_ONE the doll passes startEvent2 and jumps from startEvent3 to endEvent; with
    // CLOTH_TWO it jumps from startEvent2 to startEvent3; with CLOTH_ONE_AND_TWO neither test
    // holds and the pass runs through.
    if (e.name == EVENT_START2) {
        if (randomAnim == RandomAnim::CLOTH_TWO) PlayAnimationFromEventPosition(EVENT_START3, &entry);
    } else if (e.name == EVENT_START3) {
        if (randomAnim == RandomAnim::CLOTH_ONE) PlayAnimationFromEventPosition(EVENT_END, &entry);
    } else if (e.name == EVENT_END) {
        // The jumps are made on the doll's entry, so the closet's track is brought in line again
        // here before its idle is queued behind it.
        MoveToDollEventTime(EVENT_END, closetTrackEntry.get(), closetSkeAnim.Get());
        if (engine::SkeletonAnimation* closet = closetSkeAnim.Get())
            if (engine::AnimationState* st = closet->state()) st->AddAnimation(0, kClosetIdle, true, 0);
        completion_.OnComplete(DollSkeleton(),
                               [this](engine::TrackEntry& done) { AnimationState_Complete(done); });
    }
}

void FurnitureCloset::AnimationState_Complete(engine::TrackEntry&) {
    completion_.Cancel();
    StopHandlingAnimationEvents();
    SetTag(closetSkeAnim.Get(), kUntagged);
    EndRemove();
}

void FurnitureCloset::EndRemove() {
    completion_.Cancel();
    StopHandlingAnimationEvents();
    SingleSeatFurniture::EndRemove();
}

}  // namespace game
