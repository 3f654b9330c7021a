/*
 * Runs one use of a seat as a chain of doll animations, driven by skeleton events and entry
 * completions. BeginEquip() and EndEquip() seat the doll and start the sitting animation;
 * HandleAnimationEvents() sends it back to the loop point until loopCounter reaches maxLoopCount,
 * then hands over to PlayRandomAction(). That starts a second counted animation or goes straight
 * to GetUpAnim(), and both routes finish in FinishUse(). The other seat reads dollState too, since
 * the two dolls chat while both are in DEFAULT. LostDoll() is the other way out and drops the
 * listeners without a get-up.
 */
#include "world/furniture/furniture_lounge_chairs.h"

#include "engine/core/log.h"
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

void FurnitureLoungeChairs::BeginEquip(engine::GameObject* obj) {
    // A doll that walks in starts its play inside the base step: this use's values come first.
    dollState = LoungeChairsState::DEFAULT;
    isUsed = true;
    loopCounter = 0;
    // The integer ranges leave out their upper bound, so the left chair draws 0 to 2 and the right
    // one 0 or 1. The draw also sets the length of the first sit: 2 to 5 loops after a 0,
    // otherwise 1 to 3. That holds for the left chair as well, although PlayRandomAction() later
    // replaces its draw.
    randomAction = engine::Random::Range(0, isLeftSide ? 3 : 2);
    dialogEmojis = furniture::ChooseDialogEmojis(Doll(), "LoungeChairs");
    showEmoji = true;
    maxLoopCount = randomAction == 0 ? engine::Random::Range(2, 6) : engine::Random::Range(1, 4);
    TwoSeatFurniture::BeginEquip(obj);
    SetSharedTags(furniture::kLitTag);
    furniture::SetTag(chairObj.Get(), furniture::kLitTag);
}

void FurnitureLoungeChairs::EndEquip() {
    TwoSeatFurniture::EndEquip();
    DollBehaviour* doll = Doll();
    if (engine::Transform* scale = PieceScaleTransform()) furniture::SetDollParent(doll, scale);
    furniture::SetDollSortingOrder(doll, -1);
    BeginToyAnimation();
}

void FurnitureLoungeChairs::BeginToyAnimation() {
    PlayPieceSound(SoundsFX::BedSits, 1, 0.3f);
    if (const DollAnimList* lists = DollLists()) PlayDollAnim(lists->loungeChairsBegin, 0, true, Facing());
    StartHandlingLoopEvents(DollSkeleton());
}

void FurnitureLoungeChairs::HandleAnimationEvents(engine::TrackEntry& entry, const engine::SkeletonEvent& e) {
    if (e.name != kLoop2 && e.name != kEnd) return;
    DollBehaviour* doll = Doll();
    // With maxLoopCount at 2, two events jump back and raise loopCounter to 2; the third falls
    // through to the code below.
    if (loopCounter < maxLoopCount) {
        const FurnitureLoungeChairs* other = otherSide.Get();
        // The other seat is dereferenced after OtherUsed() has returned true, so that test has to
        // stay first.
        if (OtherUsed() && dollState == LoungeChairsState::DEFAULT &&
            other->dollState == LoungeChairsState::DEFAULT)
            ShowEmoji(doll);
        PlayAnimationFromEventPosition(kLoop, &entry);
        ++loopCounter;
        if (CurrentDollAnimation() == ANIMATION_PHONE) ShowEmoji(doll);
        return;
    }
    const std::string current = CurrentDollAnimation();
    if (current == ANIMATION_DEFAULT) {
        PlayRandomAction();
    } else if (current == ANIMATION_PHONE || current == ANIMATION_MAGAZINE) {
        // The last pass is not cut short: the entry plays to its end, and OnAnimationComplete()
        // then starts the get-up.
        completion_.OnEntryComplete(entry.shared_from_this(),
                                    [this](engine::TrackEntry& done) { OnAnimationComplete(done); });
    }
}

void FurnitureLoungeChairs::ShowEmoji(DollBehaviour* doll) {
    furniture::AlternateChatEmoji(doll, dialogEmojis, showEmoji);
}

void FurnitureLoungeChairs::PlayRandomAction() {
    StopHandlingAnimationEvents();
    // The count starts again because the second animation has its own quota: 3 or 4 loops for the
    // magazine, 3 to 5 for the phone.
    loopCounter = 0;
    if (isLeftSide) randomAction = 2;  // the left chair always reads the magazine
    SkellyAnimationsController* controller = DollController();
    if (randomAction == 2) {
        maxLoopCount = engine::Random::Range(3, 5);
        if (controller) controller->PlayAnimationByName(ANIMATION_MAGAZINE, 0, false, Direction::Neutral);
        StartHandlingLoopEvents(DollSkeleton());
        // Leaving DEFAULT ends the chat for both seats, as each checks the other's state. It also
        // marks this seat as the holder of the magazine for PutMagazineDown().
        dollState = LoungeChairsState::MAGAZINE_ANIMATION;
        if (engine::AnimationState* st = furniture::OwnState(magazineAnim.Get()))
            st->SetAnimation(0, takeAnim, false);
        StartHandleLoopEvents();
    } else if (randomAction == 1) {
        maxLoopCount = engine::Random::Range(3, 6);
        if (controller) controller->PlayAnimationByName(ANIMATION_PHONE, 0, false, Direction::Neutral);
        StartHandlingLoopEvents(DollSkeleton());
        dollState = LoungeChairsState::PHONE_ANIMATION;
    } else {
        GetUpAnim();
    }
}

void FurnitureLoungeChairs::StartHandleLoopEvents() {
    magazineEvents_.OnEvent(
        magazineAnim.Get(),
        [this](engine::TrackEntry& entry, const engine::SkeletonEvent& e) { LoopMagazineEvent(entry, e); });
}

void FurnitureLoungeChairs::LoopMagazineEvent(engine::TrackEntry& entry, const engine::SkeletonEvent& e) {
    // The loop point is looked up among the doll's events, so the magazine's own track goes to the
    // moment where the doll's loop starts.
    if (e.name == kEnd) PlayAnimationFromEventPosition(kLoop, &entry);
}

void FurnitureLoungeChairs::PlayAnimationFromEventPosition(const std::string& eventName,
                                                           engine::TrackEntry* trackEntry) {
    const engine::SkeletonEvent* e = GetEvent(eventName);
    if (!e) {
        engine::Log::Error("Event " + eventName + " not found!");
        return;
    }
    if (!trackEntry) return;
    trackEntry->SetTrackTime(e->time);
    engine::SkeletonAnimation* magazine = magazineAnim.Get();
    engine::Skeleton* s = magazine ? magazine->skeleton() : nullptr;
    engine::AnimationState* st = magazine ? magazine->state() : nullptr;
    if (!s || !st) return;
    // Updating by zero and applying shows the pose without moving time on. When the entry passed
    // in is the doll's, the magazine is just posed again at its own current time.
    s->Update(0);
    st->Update(0);
    st->Apply(*s);
}

void FurnitureLoungeChairs::PutMagazineDown() {
    // Only the seat whose doll took the magazine puts it down (the other doll may be reading it).
    if (dollState != LoungeChairsState::MAGAZINE_ANIMATION) return;
    if (engine::AnimationState* st = furniture::OwnState(magazineAnim.Get()))
        st->SetAnimation(0, idleAnim, false);
}

void FurnitureLoungeChairs::OnAnimationComplete(engine::TrackEntry&) {
    completion_.Cancel();
    // Comes before GetUpAnim(), which can finish the whole use at once when there is nothing to
    // play.
    PutMagazineDown();
    GetUpAnim();
}

void FurnitureLoungeChairs::GetUpAnim() {
    StopHandlingAnimationEvents();
    magazineEvents_.Cancel();
    SkellyAnimationsController* controller = DollController();
    getUpTrackEntry = controller
                          ? controller->PlayAnimationByName(ANIMATION_DEFAULT, 0, false, Direction::Neutral)
                          : nullptr;
    if (!getUpTrackEntry) {  // nothing to play: the doll gets up at once
        FinishUse();
        return;
    }
    // The sitting animation was started again just for its closing part. The events are refreshed
    // before the jump, which looks endEvent up among them.
    ForceUpdateEvents(DollSkeleton());
    PlayAnimationFromEventPosition(kEnd, getUpTrackEntry.get());  // the get-up section
    completion_.OnEntryComplete(getUpTrackEntry, [this](engine::TrackEntry& done) { TrackEntry_End(done); });
}

void FurnitureLoungeChairs::TrackEntry_End(engine::TrackEntry&) { FinishUse(); }

void FurnitureLoungeChairs::FinishUse() {
    completion_.Cancel();
    getUpTrackEntry.reset();
    DollBehaviour* doll = Doll();
    // Undoes the parent and sorting order set in EndEquip() before EndRemove() ends the use. The
    // shared tags are cleared if the other seat is free, while the chair belongs to this seat
    // alone and loses its tag regardless.
    furniture::SetDollParent(doll, RoomParent());
    furniture::SetDollSortingOrder(doll, 0);
    if (!OtherUsed()) SetSharedTags(furniture::kUntagged);
    furniture::SetTag(chairObj.Get(), furniture::kUntagged);
    isUsed = false;
    EndRemove();
}

void FurnitureLoungeChairs::SetSharedTags(const char* tag) {
    for (const auto& part : tableObjects) furniture::SetTag(part.Get(), tag);
    furniture::SetTag(magazineAnim.Get(), tag);
}

void FurnitureLoungeChairs::LostDoll() {
    completion_.Cancel();
    magazineEvents_.Cancel();
    getUpTrackEntry.reset();
    // Must run before dollState is reset: PutMagazineDown() does nothing outside
    // MAGAZINE_ANIMATION, so the magazine would stay up.
    PutMagazineDown();
    dollState = LoungeChairsState::DEFAULT;
    isUsed = false;
    if (!OtherUsed()) SetSharedTags(furniture::kUntagged);
    furniture::SetTag(chairObj.Get(), furniture::kUntagged);
}

}  // namespace game
