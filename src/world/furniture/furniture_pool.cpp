/*
 * Drives a floating doll through a small state machine, with skeleton events as input and jumps
 * within its track entry as output. An event goes to the action for the current poolState: a lone
 * doll stays in DEFAULT and counts loops, while a pair passes through SPLASH and SPLASHED into
 * alternating TALK and LISTEN. The seats touch each other directly, as the leader held in
 * mainPoolInstance changes its partner's state and entry. FinishAt() puts the seat in REMOVED, and
 * OnAnimationComplete() then frees the doll.
 */
#include "world/furniture/furniture_pool.h"

#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/tween/tweens.h"
#include "world/doll_anim_list.h"
#include "world/doll_behaviour.h"
#include "world/furniture/furniture_chat.h"

namespace game {

engine::Handle<FurniturePool> FurniturePool::mainPoolInstance;

namespace {
// The comma expression registers the reset during static initialization; the bool exists just to
// give that call a place to run.
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { FurniturePool::mainPoolInstance.Reset(); }), true);

constexpr const char* kLoop = "loopEvent";
constexpr const char* kEnd = "endEvent";
}  // namespace

void FurniturePool::BeginEquip(engine::GameObject* obj) {
    // A doll that walks in starts its play inside the base step: this use's values come first.
    loopCounter = engine::Random::Range(2, 6);
    DollBehaviour* doll = Doll();
    dialogEmojis = furniture::ChooseDialogEmojis(doll, "Pool");
    poolState = PoolState::DEFAULT;
    // The seat whose doll settled first leads the splash.
    mainPoolInstance = OtherUsed() ? otherSide.Get() : this;
    if (MindBubble* bubble = doll ? doll->mindBubble.Get() : nullptr) {
        // Saved before the base step and held as an optional, so RestoreBubble() writes a size
        // back only if one was taken from a bubble here.
        bubbleMaxScale_ = bubble->maxScale;
        bubble->maxScale = kBubbleScale;
    }
    TwoSeatFurniture::BeginEquip(obj);
}

void FurniturePool::EndEquip() {
    isUsed = true;
    if (engine::BoxCollider2D* box = boxCollider2D.Get()) box->SetEnabled(false);
    TwoSeatFurniture::EndEquip();
    BeginToyAnimation();
    if (engine::Transform* scale = PieceScaleTransform()) furniture::SetDollParent(Doll(), scale);
}

void FurniturePool::BeginToyAnimation() {
    PlayPieceSound(SoundsFX::PoolSits, 1, 0.6f);
    // The entry is kept in a member because the leading seat moves its partner's entry as well as
    // its own.
    if (const DollAnimList* lists = DollLists()) trackEntry = PlayDollAnim(lists->pool, 0, true, Facing());
    StartHandlingLoopEvents(DollSkeleton());
}

void FurniturePool::HandleAnimationEvents(engine::TrackEntry& entry, const engine::SkeletonEvent& e) {
    switch (poolState) {
        case PoolState::DEFAULT:
            DefaultAction(entry, e);
            break;
        case PoolState::SPLASH:
            SplashAction(entry, e);
            break;
        case PoolState::SPLASHED:
            SplashedAction(entry, e);
            break;
        case PoolState::TALK:
            TalkAction(entry, e);
            break;
        case PoolState::LISTEN:
            ListenEvent(entry, e);
            break;
        case PoolState::REMOVED:
            break;
    }
}

void FurniturePool::FinishAt(engine::TrackEntry& entry) {
    completion_.OnEntryComplete(entry.shared_from_this(),
                                [this](engine::TrackEntry& done) { OnAnimationComplete(done); });
    // In REMOVED later events are ignored, so nothing sends the closing section back into a loop
    // before it completes.
    poolState = PoolState::REMOVED;
}

void FurniturePool::DefaultAction(engine::TrackEntry& entry, const engine::SkeletonEvent& e) {
    FurniturePool* other = otherSide.Get();
    // With a partner present, a seat that does not lead waits here until the leader changes its
    // state. The leader moves both entries in the same step so that splash and reaction start
    // together, and takes over the partner's counter so that both work from the same number of
    // turns.
    if (OtherUsed()) {
        if (e.name == EVENT_LOOP_TALKING && mainPoolInstance.Get() == this) {
            poolState = PoolState::SPLASH;
            MoveTo(START_EVENT2, trackEntry.get());
            other->poolState = PoolState::SPLASHED;
            MoveTo(START_EVENT3, other->trackEntry.get());
            loopCounter = other->loopCounter;
        }
        return;
    }
    if (e.name != START_EVENT2 && e.name != EVENT_LOOP_TALKING) return;
    // A lone doll with a counter of 2 jumps back twice, and the third matching event sends it to
    // the closing section.
    if (loopCounter >= 1) {
        MoveTo(kLoop, &entry);
        --loopCounter;
    } else {
        FinishAt(entry);
        MoveTo(kEnd, &entry);
    }
}

void FurniturePool::SplashAction(engine::TrackEntry& entry, const engine::SkeletonEvent& e) {
    if (e.name != START_EVENT3) return;
    // The splash costs the leader one turn. From a shared count of 3 it starts talking with 2
    // left, while the partner starts with 3.
    --loopCounter;
    MoveTo(EVENT_LOOP_TALKING, &entry);
    poolState = PoolState::TALK;
    ShowEmoji(Doll());
}

void FurniturePool::SplashedAction(engine::TrackEntry& entry, const engine::SkeletonEvent& e) {
    if (e.name != EVENT_LOOP_TALKING) return;
    const FurniturePool* other = otherSide.Get();
    // Talking goes on only while the partner is there, turns are left and the partner is not
    // already leaving. No jump is needed in that case, because the entry has just reached
    // loopEvent2, the point where SplashAction() starts its talk.
    if (OtherUsed() && loopCounter > 0 && other->poolState != PoolState::REMOVED) {
        poolState = PoolState::TALK;
        ShowEmoji(Doll());
    } else {
        MoveTo(kEnd, &entry);
        FinishAt(entry);
    }
}

void FurniturePool::ListenEvent(engine::TrackEntry& entry, const engine::SkeletonEvent& e) {
    SplashedAction(entry, e);
}

void FurniturePool::TalkAction(engine::TrackEntry& entry, const engine::SkeletonEvent& e) {
    if (e.name != kEnd) return;
    if (loopCounter > 0) {
        --loopCounter;
        poolState = PoolState::LISTEN;
        MoveTo(kLoop, &entry);
    } else {
        // The entry is already at endEvent, so it simply plays out from here.
        FinishAt(entry);
    }
}

void FurniturePool::ShowEmoji(DollBehaviour* doll) {
    // The doll can be gone when a delayed call fires, so a handle is captured and checked again
    // then. The emoji list is also read at that moment, not now.
    const engine::Handle<DollBehaviour> talker = doll;
    for (const float delay : {kFirstEmojiDelay, kSecondEmojiDelay}) {
        engine::Tweens::DelayedCall(delay, [this, talker] {
            if (DollBehaviour* d = talker.Get()) furniture::ShowChatEmoji(d, dialogEmojis);
        }).SetTarget(this);
    }
}

void FurniturePool::RestoreBubble(DollBehaviour* doll) {
    if (MindBubble* bubble = doll ? doll->mindBubble.Get() : nullptr; bubble && bubbleMaxScale_)
        bubble->maxScale = *bubbleMaxScale_;
    bubbleMaxScale_.reset();
}

void FurniturePool::OnAnimationComplete(engine::TrackEntry&) {
    completion_.Cancel();
    StopHandlingAnimationEvents();
    // The bubble and the parent are put back before EndRemove() releases the doll.
    if (DollBehaviour* doll = Doll()) {
        RestoreBubble(doll);
        furniture::SetDollParent(doll, RoomParent());
        EndRemove();
    }
    if (engine::BoxCollider2D* box = boxCollider2D.Get()) box->SetEnabled(true);
    isUsed = false;
}

void FurniturePool::LostDoll() {
    completion_.Cancel();
    // There is no doll to give the bubble size back to, so the saved value is dropped and cannot
    // reach a later doll.
    bubbleMaxScale_.reset();
    trackEntry.reset();
    poolState = PoolState::DEFAULT;
    if (engine::BoxCollider2D* box = boxCollider2D.Get()) box->SetEnabled(true);
    isUsed = false;
}

}  // namespace game
