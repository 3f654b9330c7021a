/*
 * Plays one slide ride on three skeletons at once: the doll, the wing and the float.
 * BeginToyAnimation() starts them and attaches a listener to each; the doll's events drive
 * loopCounter, the sounds and the hop, while the two props repeat on their own endEvent using the
 * doll's event times. EquipedUpdate() pins the doll to the slide until jumpBack is set. A finished
 * ride goes through AnimationState_Complete() to EndRemove(), and LostDoll() returns the props to
 * idle without touching a doll.
 */
#include "world/furniture/furniture_slide.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "world/doll_anim_list.h"
#include "world/doll_behaviour.h"

namespace game {

void FurnitureSlide::BeginEquip(engine::GameObject* obj) {
    // A doll that walks in starts its play inside the base step: this use's flags must be fresh
    // before it, or the launch sound of a use after a dropped one would count as played.
    jumpBack = false;
    loopCounter = engine::Random::Range(2, 6);
    landSoundPlayed = false;
    slideSoundPlayed = false;
    SingleSeatFurniture::BeginEquip(obj);
}

void FurnitureSlide::HoldOnSlide() {
    DollBehaviour* doll = Doll();
    // Without a hold object the doll is kept at the seat's ordinary snap position.
    const engine::GameObject* hold = fakeSnapPos.Get();
    if (doll) doll->transform()->SetPosition(hold ? hold->transform()->position() : SnapPosition());
}

void FurnitureSlide::EquipedUpdate() {
    if (!jumpBack) HoldOnSlide();
}

void FurnitureSlide::BeginToyAnimation() {
    HoldOnSlide();
    const DollAnimList* lists = DollLists();
    engine::SkeletonAnimation* dollSkeleton = DollSkeleton();
    if (lists) PlayDollAnim(lists->slide, 0, false, Direction::Left);
    // Moves the doll's new animation on by one frame's time before the props start and before its
    // events are listened to.
    if (dollSkeleton) dollSkeleton->Advance(engine::Time::deltaTime());
    PlayOwn(wingSkeAnim.Get(), kWingAnimation, false);
    PlayOwn(floatieSkeAnim.Get(), kFloatAnimation, false);
    wingEvents_.OnEvent(wingSkeAnim.Get(), [this](engine::TrackEntry& entry, const engine::SkeletonEvent& e) {
        HandleWingEvents(entry, e);
    });
    floatEvents_.OnEvent(floatieSkeAnim.Get(), [this](engine::TrackEntry& entry, const engine::SkeletonEvent& e) {
        HandleFloatieEvents(entry, e);
    });
    StartHandlingLoopEvents(dollSkeleton);
    // The flag is cleared in BeginEquip(), so a second call within the same use does not repeat
    // the sound.
    if (!slideSoundPlayed) {
        PlayPieceSound(SoundsFX::PoolSlide, 1);
        slideSoundPlayed = true;
    }
    SetTag(wingSkeAnim.Get(), kLitTag);
    SetTag(floatieSkeAnim.Get(), kLitTag);
}

void FurnitureSlide::HandleWingEvents(engine::TrackEntry& entry, const engine::SkeletonEvent& e) {
    if (e.name == EVENT_END) MoveToDollEventTime(EVENT_LOOP, &entry, wingSkeAnim.Get());
}

void FurnitureSlide::HandleFloatieEvents(engine::TrackEntry& entry, const engine::SkeletonEvent& e) {
    if (e.name == EVENT_END) MoveToDollEventTime(EVENT_LOOP, &entry, floatieSkeAnim.Get());
}

void FurnitureSlide::HandleAnimationEvents(engine::TrackEntry& entry, const engine::SkeletonEvent& e) {
    if (e.name == EVENT_START) {
        if (engine::Transform* t = slideTransf.Get()) {
            // Only the depth changes; x and y are written back as they were read.
            engine::Vector3 p = t->localPosition();
            p.z = kSlideDepth;
            t->SetLocalPosition(p);
        }
    } else if (e.name == EVENT_END) {
        // A counter of 2 gives two jumps back, and the third endEvent lets the ride run out. The
        // prop listeners are cancelled then, otherwise the wing and float would keep returning to
        // their loop point while the doll finishes.
        if (loopCounter >= 1) {
            PlayAnimationFromEventPosition(EVENT_LOOP, &entry);
            --loopCounter;
        } else {
            wingEvents_.Cancel();
            floatEvents_.Cancel();
            completion_.OnComplete(DollSkeleton(),
                                   [this](engine::TrackEntry& done) { AnimationState_Complete(done); });
        }
    } else if (e.name == EVENT_SOUND_LANDING) {
        if (!landSoundPlayed) {
            PlayPieceSound(SoundsFX::PoolFlotie, 1);
            landSoundPlayed = true;
        }
    } else if (e.name == EVENT_START_JUMP) {
        // The hop takes two startJump events after the counter has run down: the first turns 0
        // into -1, the next starts the move. With 1 or more loops left the event does nothing, and
        // -1 also fails the loop test for endEvent.
        if (loopCounter == 0)
            loopCounter = -1;
        else if (loopCounter < 0)
            UpdateZPos();
    }
}

void FurnitureSlide::UpdateZPos() {
    // Set before the tween starts, because HoldOnSlide() would otherwise write the doll's position
    // again on the next update and undo the move. The move itself ends 0.4 s from now, after 0.1 s
    // of delay and 0.3 s of travel.
    jumpBack = true;
    PlayPieceSound(SoundsFX::BallJump, 1);
    if (DollBehaviour* doll = Doll())
        engine::Tweens::MoveZ(doll->transform(), kJumpDepth, kJumpTime).SetDelay(kJumpDelay);
}

void FurnitureSlide::AnimationState_Complete(engine::TrackEntry&) {
    completion_.Cancel();
    PlayOwn(floatieSkeAnim.Get(), kFloatIdle, true);
    PlayOwn(wingSkeAnim.Get(), kWingIdle, true);
    StopHandlingAnimationEvents();
    if (const DollAnimList* lists = DollLists()) PlayDollAnim(lists->bodyIdles, 0, false, Direction::Right);
    SetTag(wingSkeAnim.Get(), kUntagged);
    SetTag(floatieSkeAnim.Get(), kUntagged);
    EndRemove();
}

void FurnitureSlide::LostDoll() {
    completion_.Cancel();
    wingEvents_.Cancel();
    floatEvents_.Cancel();
    PlayOwn(floatieSkeAnim.Get(), kFloatIdle, true);
    PlayOwn(wingSkeAnim.Get(), kWingIdle, true);
    SetTag(wingSkeAnim.Get(), kUntagged);
    SetTag(floatieSkeAnim.Get(), kUntagged);
}

// Drops the listeners here too, so a removal that does not come through AnimationState_Complete()
// leaves no callback behind for the next use.
void FurnitureSlide::EndRemove() {
    completion_.Cancel();
    wingEvents_.Cancel();
    floatEvents_.Cancel();
    StopHandlingAnimationEvents();
    SingleSeatFurniture::EndRemove();
}

}  // namespace game
