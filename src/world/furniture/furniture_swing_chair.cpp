/*
 * Plays one doll's stay on a single swinging seat. Sitting down starts a looping doll animation at
 * once and hides the empty chair's sprite; skeleton events then count how often a section repeats.
 * When the count is used up, the animation's completion ends the use directly, with no jump back
 * to the floor.
 */
#include "world/furniture/furniture_swing_chair.h"

#include "engine/core/random.h"
#include "world/doll_anim_list.h"
#include "world/doll_behaviour.h"

namespace game {

void FurnitureSwingChair::BeginEquip(engine::GameObject* obj) {
    // Drawn before the base call, which may seat the doll and start the event loop before it
    // returns.
    loopCounter = engine::Random::Range(2, 6);
    SingleSeatFurniture::BeginEquip(obj);
}

void FurnitureSwingChair::EndEquip() {
    SingleSeatFurniture::EndEquip();
    EnableSprite(false);
}

void FurnitureSwingChair::BeginToyAnimation() {
    PlayPieceSound(SoundsFX::BedSits, 1, 0.3f);
    const DollAnimList* lists = DollLists();
    if (!lists) return;
    PlayDollAnim(lists->swingChair, 0, true, Direction::Left);
    StartHandlingLoopEvents(DollSkeleton());
}

void FurnitureSwingChair::HandleAnimationEvents(engine::TrackEntry& entry, const engine::SkeletonEvent& e) {
    if (e.name != "endEvent") return;
    // With loopCounter at 2, the first two endEvents rewind to loopEvent and the third one arms
    // the completion handler.
    if (loopCounter > 0) {
        PlayAnimationFromEventPosition("loopEvent", &entry);
        --loopCounter;
    } else {
        completion_.OnComplete(DollSkeleton(), [this](engine::TrackEntry& done) { AnimationState_Complete(done); });
    }
}

void FurnitureSwingChair::AnimationState_Complete(engine::TrackEntry&) {
    EndRemove();
    EnableSprite(true);
}

void FurnitureSwingChair::EndRemove() {
    // The animation was started looping, so a later pass could complete again; cancelling keeps
    // the use from ending twice.
    completion_.Cancel();
    StopHandlingAnimationEvents();
    SingleSeatFurniture::EndRemove();
}

engine::Routine FurnitureSwingChair::EnableSpriteAtEndOfFrame(bool enable) {
    co_await engine::WaitForEndOfFrame{};
    if (engine::SpriteRenderer* s = spriteRenderer.Get()) s->SetEnabled(enable);
}

void FurnitureSwingChair::EnableSprite(bool enable) { StartRoutine(EnableSpriteAtEndOfFrame(enable)); }

}  // namespace game
