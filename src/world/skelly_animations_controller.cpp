/*
 * Plays, queues and clears animations on one skeleton through numbered track records, and answers
 * the events those animations fire. Playing turns the skeleton, finds or makes the record, then
 * gives it the new entry. Events return through two separate subscriptions on the same animation
 * state: one swaps skins named from charName plus a side suffix, the other jumps an entry back to
 * its loop point. The second needs HandleLoopEvents to be called once the looping animation is
 * current on track 0, because it copies that animation's event list.
 */
#include "world/skelly_animations_controller.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace game {

// The record's timeScale goes onto the new entry, so a speed chosen earlier survives a change of
// animation. A pause does not, because pause zeroes the old entry only.
void SkellyTrack::setAnimation(engine::TrackEntryPtr entry) {
    track = std::move(entry);
    if (track) track->timeScale = timeScale;
}
// The record's timeScale keeps its value for continueT to restore: at 1.5, pause gives the entry 0
// and continueT gives it 1.5 again.
void SkellyTrack::pause() {
    if (track) track->timeScale = 0;
}
void SkellyTrack::continueT() {
    if (track) track->timeScale = timeScale;
}
void SkellyTrack::setTimeScale(float ts) {
    timeScale = ts;
    if (track) track->timeScale = ts;
}

SkellyAnimationsController::SkellyAnimationsController(engine::SkeletonAnimation* renderer)
    : skeletonAnimation(renderer),
      nonSymmetricDolls{"Rivetta", "Pralla", "Orbelle", "Velvra",   "Tollie",
                        "Amplo",   "Flowzo", "Spikka",  "Groovina", "Lumira"},
      customWalkDolls{"Orbelle", "Velvra", "Purrla", "Vroomi", "Flowzo", "Aurexa", "Groovina", "Lumira"} {
    if (renderer) renderer->Initialize();
    if (engine::Skeleton* s = Skel()) {
        charName = s->skinName();
        // Each occurrence is cut, so the skin "Rivetta_front" leaves the stem "Rivetta". Side
        // suffixes are not cut, so the skeleton must not be wearing a side skin when the
        // controller is made.
        for (size_t at; (at = charName.find(SKIN_NAME_FRONT)) != std::string::npos;)
            charName.erase(at, std::char_traits<char>::length(SKIN_NAME_FRONT));
    }
    if (engine::AnimationState* st = State()) {
        // Kept so that later calls can tell whether the renderer still has the state that was
        // subscribed to; it is compared with State() before it is used.
        subscribedState_ = st;
        skinListener_ = st->onEvent.Subscribe(
            [this](engine::TrackEntry& entry, const engine::SkeletonEvent& e) { SkinChangeEvent(entry, e); });
    }
}

SkellyAnimationsController::~SkellyAnimationsController() {
    // The handlers hold `this`: they go with the controller (unless the state went first).
    if (subscribedState_ && State() == subscribedState_) {
        subscribedState_->onEvent.Unsubscribe(skinListener_);
        subscribedState_->onEvent.Unsubscribe(loopListener_);
    }
}

engine::AnimationState* SkellyAnimationsController::State() const {
    engine::SkeletonAnimation* r = skeletonAnimation.Get();
    return r ? r->state() : nullptr;
}

engine::Skeleton* SkellyAnimationsController::Skel() const {
    engine::SkeletonAnimation* r = skeletonAnimation.Get();
    return r ? r->skeleton() : nullptr;
}

bool SkellyAnimationsController::playCustomWalkAnim() const {
    return std::find(customWalkDolls.begin(), customWalkDolls.end(), charName) != customWalkDolls.end();
}

bool SkellyAnimationsController::IsNonSymmetric() const {
    return std::find(nonSymmetricDolls.begin(), nonSymmetricDolls.end(), charName) != nonSymmetricDolls.end();
}

engine::TrackEntryPtr SkellyAnimationsController::QueueEmpty(SkellyTrack& record) {
    engine::AnimationState* st = State();
    // Without a state the record's entry becomes null, which the SkellyTrack methods accept.
    record.setAnimation(st ? st->AddEmptyAnimation(record.index, 0, 0) : nullptr);
    return record.track;
}

SkellyTrack& SkellyAnimationsController::GetTrackByIndex(int i) {
    auto it = tracks.find(i);
    if (it != tracks.end()) return it->second;
    // References into a std::map stay valid while other tracks are added, so callers can hold a
    // record across further calls.
    SkellyTrack& record = tracks[i];
    record.index = i;
    record.timeScale = 1;
    QueueEmpty(record);
    return record;
}

engine::TrackEntryPtr SkellyAnimationsController::PlayAnimationByName(const std::string& animName, int index,
                                                                      bool loop, Direction dir) {
    Turn(dir);
    SkellyTrack& record = GetTrackByIndex(index);
    engine::AnimationState* st = State();
    if (!st) return nullptr;
    engine::TrackEntryPtr entry = st->SetAnimation(index, animName, loop);
    // An unknown name leaves the record's entry alone (the state has logged it).
    if (entry) record.setAnimation(entry);
    return entry;
}

engine::TrackEntryPtr SkellyAnimationsController::PlayAnimation(const SkellyAni& animation, bool loop,
                                                                Direction dir) {
    return PlayAnimationByName(animation.Name(), animation.index, loop, dir);
}

engine::TrackEntryPtr SkellyAnimationsController::AddToPlaySequenceByName(const std::string& animation,
                                                                          int index, bool loop, float delay) {
    // Called for its side effect: a track used for the first time gets its record and queued empty
    // animation before this one. The record keeps its earlier entry, so the queued entry can be
    // reached only through the returned pointer.
    GetTrackByIndex(index);
    engine::AnimationState* st = State();
    return st ? st->AddAnimation(index, animation, loop, delay) : nullptr;
}

engine::TrackEntryPtr SkellyAnimationsController::AddToPlaySequence(const SkellyAni& animation, bool loop,
                                                                    float delay) {
    return AddToPlaySequenceByName(animation.Name(), animation.index, loop, delay);
}

void SkellyAnimationsController::Turn(Direction dir) {
    engine::Skeleton* s = Skel();
    if (!s) return;
    // Exact values are assigned instead of flipping the sign, so repeating a turn changes nothing,
    // and SkinChangeEvent can test for exactly -1.
    if (dir == Direction::Right) s->scaleX = 1;
    if (dir == Direction::Left) s->scaleX = -1;
}

void SkellyAnimationsController::ClearTrack(SkellyTrack& track) {
    // The caller may hold a copy, so the work is done on the stored record with the same index and
    // the copy is brought up to date at the end.
    SkellyTrack& record = GetTrackByIndex(track.index);
    if (engine::AnimationState* st = State()) st->ClearTrack(record.index);
    QueueEmpty(record);
    if (&track != &record) track = record;
}

void SkellyAnimationsController::ResetTrack(SkellyTrack& track) {
    SkellyTrack& record = GetTrackByIndex(track.index);
    if (engine::AnimationState* st = State()) st->ClearTrack(record.index);
    // The setup pose covers the whole skeleton, not just this track, so the renderer is advanced
    // at once to let the other tracks pose it again. That can fire events, so the skin and loop
    // handlers may run before this method returns.
    if (engine::Skeleton* s = Skel()) s->SetToSetupPose();
    if (engine::SkeletonAnimation* r = skeletonAnimation.Get()) r->Advance(engine::Time::deltaTime());
    QueueEmpty(record);
    if (&track != &record) track = record;
}

void SkellyAnimationsController::RemoveAnimation(const SkellyAni& animation) {
    ResetTrack(GetTrackByIndex(animation.index));
}

// Hands out consecutive tracks from animationIndex, which the overloads taking a track number move
// to the one after it. After AddRef(asset, 3), two calls here give tracks 4 and 5.
SkellyAni SkellyAnimationsController::AddRef(const AnimationReferenceAsset& asset) {
    SkellyAni ani{asset.animationName, "", animationIndex};
    animationIndex += 1;
    return ani;
}

SkellyAni SkellyAnimationsController::AddRef(const AnimationReferenceAsset& asset, int trackInd) {
    animationIndex = trackInd + 1;
    return SkellyAni{asset.animationName, "", trackInd};
}

SkellyAni SkellyAnimationsController::AddRef(const std::string& name, int trackInd) {
    animationIndex = trackInd + 1;
    return SkellyAni{"", name, trackInd};
}

std::vector<SkellyAni> SkellyAnimationsController::AddRef(const std::vector<AnimationReferenceAsset>& assets,
                                                          int trackInd) {
    std::vector<SkellyAni> out;
    out.reserve(assets.size());
    // The assets are alternatives on one track, so the counter moves to trackInd + 1 however many
    // there are, even for an empty list.
    for (const AnimationReferenceAsset& a : assets) out.push_back(SkellyAni{a.animationName, "", trackInd});
    animationIndex = trackInd + 1;
    return out;
}

void SkellyAnimationsController::ApplySkin(const std::string& wanted) {
    engine::Skeleton* s = Skel();
    // Leaving early when the skin is already on avoids resetting slots that the running animation
    // has changed.
    if (!s || s->skinName() == wanted) return;
    if (s->SetSkin(wanted)) s->SetSlotsToSetupPose();
}

void SkellyAnimationsController::SetSkin(const std::string& skinSide) { ApplySkin(charName + skinSide); }

void SkellyAnimationsController::SetLeftSkin() {
    if (IsNonSymmetric()) ApplySkin(charName + SKIN_NAME_LEFT);
}

void SkellyAnimationsController::SkinChangeEvent(engine::TrackEntry&, const engine::SkeletonEvent& e) {
    if (e.name.empty()) return;
    std::string wanted;
    if (e.name == EVENT_SKIN_CHANGE_FRONT) {
        wanted = charName + SKIN_NAME_FRONT;
    } else if (e.name == EVENT_SKIN_CHANGE_SIDE_RIGHT) {
        engine::Skeleton* s = Skel();
        // A mirrored side view would put an asymmetric doll's details on the wrong side, so it
        // gets its left skin. "Rivetta" at scaleX -1 becomes "Rivetta_sideLeft"; "Purrla", not in
        // nonSymmetricDolls, becomes "Purrla_sideRight" at either scale.
        const bool mirrored = s && s->scaleX == -1;
        wanted =
            charName + ((IsNonSymmetric() && (mirrored || forceLeftSide)) ? SKIN_NAME_LEFT : SKIN_NAME_RIGHT);
    } else {
        return;
    }
    ApplySkin(wanted);
}

void SkellyAnimationsController::HandleLoopEvents() {
    events.clear();
    engine::AnimationState* st = State();
    if (!st) return;
    // The copy is refreshed before the check for an existing subscription, so calling again after
    // a change of animation updates the loop point without subscribing twice.
    if (engine::TrackEntryPtr current = st->GetCurrent(0)) events = current->animation().events;
    if (loopListener_ != 0 && subscribedState_ == st) return;  // already replaying
    loopListener_ = st->onEvent.Subscribe(
        [this](engine::TrackEntry& entry, const engine::SkeletonEvent& e) { LoopEvent(entry, e); });
}

void SkellyAnimationsController::StopHandlingLoopEvents() {
    if (engine::AnimationState* st = State(); st && st == subscribedState_)
        st->onEvent.Unsubscribe(loopListener_);
    // Zero marks the replay as off, so a later HandleLoopEvents subscribes again.
    loopListener_ = 0;
}

void SkellyAnimationsController::LoopEvent(engine::TrackEntry& entry, const engine::SkeletonEvent& e) {
    if (e.name == EVENT_ANIMATION_END)
        PlayAnimationFromEventPosition(EVENT_ANIMATION_LOOP, entry.shared_from_this());
}

const engine::SkeletonEvent* SkellyAnimationsController::GetEvent(const std::string& eventName) const {
    // The first match wins. The pointer leads into events, which HandleLoopEvents clears, so it
    // must not be kept.
    for (const engine::SkeletonEvent& e : events)
        if (e.name == eventName) return &e;
    return nullptr;
}

void SkellyAnimationsController::PlayAnimationFromEventPosition(const std::string& eventName,
                                                                const engine::TrackEntryPtr& entry) {
    const engine::SkeletonEvent* e = GetEvent(eventName);
    if (!e) {
        engine::Log::Error("Event " + eventName + " not found!");
        return;
    }
    if (!entry) return;
    // With loopEvent at 1.2 and endEvent at 3, reaching 3 puts the track back to 1.2, so the part
    // before loopEvent plays once as a lead-in.
    entry->SetTrackTime(e->time);
    // Pose at once so the jump back shows no frame of the old position (an update from inside an
    // event handler of this state does nothing; the apply still poses).
    engine::Skeleton* s = Skel();
    engine::AnimationState* st = State();
    if (!s || !st) return;
    s->Update(0);
    st->Update(0);
    st->Apply(*s);
}

}  // namespace game
