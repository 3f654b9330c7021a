/*
 * Takes a doll through a counted sit, an optional nap or phone animation, and a get-up.
 * HandleAnimationEvents() is the hub: it loops the current animation while loopCounter is below
 * maxLoopCount, then picks the next step from the animation that is playing. PlayRandomAction()
 * carries out the draw made in BeginEquip(), and GetUpAnim() leads to FinishUse(). The seats share
 * the sofa and lamp tags, which are cleared once the other seat is free, and read each other's
 * dollState to decide whether to chat.
 */
#include "world/furniture/furniture_sofa.h"

#include "engine/core/random.h"
#include "world/doll_anim_list.h"
#include "world/doll_behaviour.h"
#include "world/furniture/furniture_chat.h"

namespace game {

namespace {
constexpr const char* kLoop = "loopEvent";
constexpr const char* kLoop2 = "loopEvent2";
constexpr const char* kEnd = "endEvent";
}  // namespace

void FurnitureSofa::BeginEquip(engine::GameObject* obj) {
    // A doll that walks in starts its play inside the base step: this use's values come first.
    dollState = DollSofaState::DEFAULT;
    isUsed = true;
    loopCounter = 0;
    // Draws 0 to 2, as the upper bound is left out: 2 is a nap, 1 the phone and 0 getting up
    // straight after the sit. That last case gets a longer sit of 2 to 5 loops, against 1 to 3 for
    // the others.
    randomAction = engine::Random::Range(0, 3);
    dialogEmojis = furniture::ChooseDialogEmojis(Doll(), "Sofa");
    showEmoji = true;
    maxLoopCount = randomAction == 0 ? engine::Random::Range(2, 6) : engine::Random::Range(1, 4);
    TwoSeatFurniture::BeginEquip(obj);
    SetSofaTags(furniture::kLitTag);
}

void FurnitureSofa::EndEquip() {
    TwoSeatFurniture::EndEquip();
    BeginToyAnimation();
}

void FurnitureSofa::BeginToyAnimation() {
    PlayPieceSound(SoundsFX::BedSits, 1, 0.3f);
    if (const DollAnimList* lists = DollLists()) PlayDollAnim(lists->sofaBegin, 0, true, Facing());
    StartHandlingLoopEvents(DollSkeleton());
}

void FurnitureSofa::HandleAnimationEvents(engine::TrackEntry& entry, const engine::SkeletonEvent& e) {
    if (e.name != kLoop2 && e.name != kEnd) return;
    DollBehaviour* doll = Doll();
    if (loopCounter < maxLoopCount) {
        if (engine::SkeletonAnimation* skeleton = DollSkeleton())
            if (engine::Skeleton* s = skeleton->skeleton()) s->SetAttachment(kPhoneSlot, "");
        const FurnitureSofa* other = otherSide.Get();
        bool chatted = false;
        // Both dolls must still be in their first sit. Once either one starts a nap or takes its
        // phone, neither seat passes this test.
        if (OtherUsed() && dollState == DollSofaState::DEFAULT &&
            other->dollState == DollSofaState::DEFAULT) {
            ShowEmoji(doll);
            if (!showEmoji) {
                // An emoji was just shown: on past the loop point, and this loop does not count.
                PlayAnimationFromEventPosition(kLoop2, &entry, true);
                // Cancels the increment below: a counter of 1 goes to 0 and back to 1. A sit with
                // chatting can therefore last for more loop events than maxLoopCount.
                --loopCounter;
                chatted = true;
            }
        }
        if (!chatted) PlayAnimationFromEventPosition(kLoop, &entry);
        ++loopCounter;
        // Phone emojis need no partner, and these loops count in full.
        if (CurrentDollAnimation() == ANIMATION_PHONE) ShowEmoji(doll);
        return;
    }
    const std::string current = CurrentDollAnimation();
    // The quota is used up. The first sit is replaced at once by the drawn action, while a nap or
    // phone animation plays to its end before the get-up.
    if (current == ANIMATION_DEFAULT) {
        PlayRandomAction();
    } else if (current == ANIMATION_PHONE || current == ANIMATION_NAP) {
        completion_.OnEntryComplete(entry.shared_from_this(),
                                    [this](engine::TrackEntry& done) { OnAnimationComplete(done); });
    }
}

void FurnitureSofa::ShowEmoji(DollBehaviour* doll) {
    furniture::AlternateChatEmoji(doll, dialogEmojis, showEmoji);
}

void FurnitureSofa::PlayRandomAction() {
    // Handling stops before the animation is swapped and starts again on the new one, with the
    // counter at zero for a fresh quota of 3 or 4 nap loops or 3 to 5 phone loops.
    StopHandlingAnimationEvents();
    loopCounter = 0;
    SkellyAnimationsController* controller = DollController();
    if (randomAction == 2 || randomAction == 1) {
        const bool nap = randomAction == 2;
        maxLoopCount = nap ? engine::Random::Range(3, 5) : engine::Random::Range(3, 6);
        if (controller)
            controller->PlayAnimationByName(nap ? ANIMATION_NAP : ANIMATION_PHONE, 0, false,
                                            Direction::Neutral);
        StartHandlingLoopEvents(DollSkeleton());
        dollState = nap ? DollSofaState::NAP_ANIMATION : DollSofaState::PHONE_ANIMATION;
    } else {
        GetUpAnim();
    }
}

void FurnitureSofa::OnAnimationComplete(engine::TrackEntry&) {
    completion_.Cancel();
    GetUpAnim();
}

void FurnitureSofa::GetUpAnim() {
    StopHandlingAnimationEvents();
    SkellyAnimationsController* controller = DollController();
    const engine::TrackEntryPtr entry =
        controller ? controller->PlayAnimationByName(ANIMATION_DEFAULT, 0, false, Direction::Neutral)
                   : nullptr;
    if (!entry) {  // nothing to play: the doll gets up at once
        FinishUse();
        return;
    }
    // The sitting animation replaces a nap or phone animation here, so its events are collected
    // again before endEvent is looked up.
    ForceUpdateEvents(DollSkeleton());
    PlayAnimationFromEventPosition(kEnd, entry.get());  // the get-up section
    completion_.OnEntryComplete(entry, [this](engine::TrackEntry& done) { TrackEntry_End(done); });
}

void FurnitureSofa::TrackEntry_End(engine::TrackEntry&) { FinishUse(); }

void FurnitureSofa::FinishUse() {
    completion_.Cancel();
    // The other doll may still be sitting there, and clearing the tags now would take them from
    // the sofa and lamp during its use.
    if (!OtherUsed()) SetSofaTags(furniture::kUntagged);
    EndRemove();
    isUsed = false;
}

void FurnitureSofa::SetSofaTags(const char* tag) {
    furniture::SetTag(sofaSpriteRenderer.Get(), tag);
    furniture::SetTag(lampSpriteRenderer.Get(), tag);
}

// Skips the get-up and EndRemove(), as no doll is left to animate or release. Resetting the state
// and the flag here keeps the other seat from chatting with an empty place.
void FurnitureSofa::LostDoll() {
    completion_.Cancel();
    isUsed = false;
    dollState = DollSofaState::DEFAULT;
    if (!OtherUsed()) SetSofaTags(furniture::kUntagged);
}

}  // namespace game
