#pragma once

// Animation tracks of one skeleton: which animation plays on each track, queued follow-ups, and
// the notifications the game drives its logic by (timeline events, start, interrupt, end,
// complete). Main thread only. Handlers run synchronously inside the call that causes them.
//
// TRACKS AND QUEUES
// - A track has at most one current entry and a queue behind it. Tracks are numbered from 0 up to
//   kMaxTracks - 1; a bad number or an unknown animation name gives null and an error line.
// - SetAnimation / SetEmptyAnimation replace the current entry at once (no cross-fade: mixDuration
//   is kept on the entry for the game to read but nothing is blended) and drop the queue.
// - AddAnimation / AddEmptyAnimation queue an entry behind the track's last entry. It takes over
//   when the previous entry's track time reaches the new entry's start point, stored in `delay`:
//     delay > 0: that many seconds of the previous entry's track time (counted from its start);
//     delay <= 0: the previous entry's end plus delay (0 = exactly its end, -0.2 = 0.2 s before),
//       where the end of a non-looping entry is its length (animationEnd - animationStart) and the
//       end of a looping one is the end of the loop it is in when the call is made (its first
//       loop when it has not started); never below 0.
//   Mix durations never shift start points. If the previous entry is already past the point, the
//   new entry takes over at the beginning of the next update that advances the previous one.
//   On an empty track the entry becomes current at once; with delay > 0 it waits that many
//   seconds (of its own scaled time; `delay` counts down) before its track time starts to run.
// - A current entry that reaches trackEnd ends, and the next queued entry (if any) takes over.
//
// NOTIFICATIONS
// Each kind exists per entry (TrackEntry::onX) and per state (AnimationState::onX); for every
// occurrence the entry's handlers run first, then the state's.
// - start: the entry becomes current and starts playing: inside SetAnimation / SetEmptyAnimation,
//   inside AddAnimation onto an empty track without delay, at the end of the wait of one added
//   with a delay, and at a queue takeover during Update.
// - interrupt: the entry is replaced by SetAnimation / SetEmptyAnimation (followed by end).
// - end: the entry stops being current (replaced, cleared, taken over by its queue, trackEnd).
//   Queued entries that are dropped never started and get no notification.
// - complete and event: see the event rules.
// Notifier subscription is re-entrant safe (notifier.h): unsubscribing (yourself or another)
// inside a handler takes effect at once, subscribing takes effect from the next notification.
//
// THE EVENT RULES
//  1. Only Update fires timeline events and complete. Apply, SetAnimation, AddAnimation,
//     SetTrackTime and the other setters never do.
//  2. An update by dt advances each current entry from track time t0 to t1 = t0 + dt x the
//     state's timeScale x the entry's timeScale. Events sit at track positions: at e for a
//     non-looping entry, at k x D + e for loop k of a looping one (e = the event's time minus
//     animationStart, D = animationEnd - animationStart). Only events from animationStart to
//     animationEnd exist for the entry.
//  3. An event fires when t0 <= position < t1: the start of the step is in, its end is out. Steps
//     that follow each other therefore fire every event once, and an event at time 0 fires in the
//     first update that advances a fresh entry.
//  4. An event exactly at the end of the animation (e = D) belongs to the end instant instead: it
//     fires when t0 < position <= t1, in the update that reaches the end.
//  5. Non-looping entry: at its end instant (t0 < D <= t1) its end events fire, then complete,
//     once. Events beyond animationEnd never fire. Afterwards it holds its last pose, stays
//     current and fires nothing more (until it is replaced, cleared or reaches trackEnd).
//  6. Looping entry: at each end instant (t0 < (k + 1) x D <= t1) the end events of loop k fire,
//     then complete, then the events of loop k + 1 from time 0 on, all in the same update if the
//     step goes on. One step fires at most 100 loop passes (earlier ones of a huge step are
//     skipped).
//  7. A zero-length entry (the empty animation) never loops: its events (all at 0) and complete
//     fire once, in the first update that advances it from time 0.
//  8. An update by dt <= 0 (or NaN), with the state's timeScale <= 0, or of an entry whose
//     timeScale is <= 0, advances nothing and fires nothing, not even the time-0 events of a fresh
//     entry (they fire in the first update that advances it). A paused entry's queue waits too.
//  9. SetTrackTime(t) fires nothing; the next update advances from t, so an event at exactly t
//     fires in it (rule 3). Moving back to an event's time therefore replays that event and the
//     section after it: a loopEvent -> endEvent section repeats with endEvent firing once per
//     pass. Moving forward skips every event in between. (To land just after an event, add a
//     little to its time.)
// 10. A handler may change things during an update. After every event and complete notification
//     the update looks at the entry again: if its track time was set (SetTrackTime,
//     SetAnimationStart/End), it was replaced (SetAnimation / SetEmptyAnimation on its track) or
//     its track or all tracks were cleared, the rest of that entry's step is dropped: no later
//     events of the old range, no complete, no queue takeover in this update. The entry then
//     stands where the handler put it and the next update goes on from there. An entry that
//     became current during an update first advances in the next one. Other tracks are not
//     affected (tracks not yet done in this update advance from wherever they stand).
// 11. An Update called from a handler of this same state while it updates does nothing. (So the
//     usual "move the track, update by 0, apply" from inside an event handler is harmless.)
// 12. Order in one update: tracks by ascending index; on a track, by position; a queue takeover
//     (rule 13) in between.
// 13. Queue takeover in an update: the previous entry's events before the start point fire, and
//     its end instant if that lies exactly at the start point (so a non-looping entry followed by
//     AddAnimation(..., delay 0) completes before the next starts); then end (previous), start
//     (next); then the next entry advances by the rest of the step (its time-0 events fire when
//     that rest is > 0, else in the next update). trackEnd works the same way.

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/notifier.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"

namespace engine {

class AnimationState;

// One animation played on a track. Entries are shared: the game may keep one after it has left
// its track (to ask IsComplete later, or to compare it with the current one); a kept entry that
// is no longer current is inert.
class TrackEntry : public std::enable_shared_from_this<TrackEntry> {
public:
    // Made by AnimationState; `data` owns `animation`.
    TrackEntry(std::shared_ptr<const SkeletonData> data, const SkeletonClip* animation, int trackIndex,
               bool looping);
    TrackEntry(const TrackEntry&) = delete;
    TrackEntry& operator=(const TrackEntry&) = delete;

    const SkeletonClip& animation() const { return *animation_; }
    const std::string& animationName() const { return animation_->name; }
    bool IsEmptyAnimation() const { return animation_ == &SkeletonClip::Empty(); }
    int trackIndex() const { return trackIndex_; }

    bool loop = false;
    float timeScale = 1;    // multiplies the state's time; 0 pauses the entry
    float mixDuration = 0;  // recorded only (no blending)
    // Start point (queued entry) or remaining start wait (first entry of a track); see the top.
    float delay = 0;
    // Track time at which the entry ends; infinity by default.
    float trackEnd = std::numeric_limits<float>::infinity();

    // Seconds the entry has played (scaled), growing past the length; see the event rules.
    float TrackTime() const { return static_cast<float>(trackTime_); }
    // Moves the entry (values below 0 count as 0). Fires nothing; see rules 9 and 10.
    void SetTrackTime(float seconds);
    // Part of the animation that plays (defaults: 0 and the animation's duration; clamped into it).
    float AnimationStart() const { return animationStart_; }
    float AnimationEnd() const { return animationEnd_; }
    void SetAnimationStart(float seconds);
    void SetAnimationEnd(float seconds);
    // Where the animation stands: wrapped for a looping entry, held at the end for another.
    float AnimationTime() const;
    // Track time has reached the length (animationEnd - animationStart); for a looping entry, true
    // from the end of its first loop on.
    bool IsComplete() const { return trackTime_ >= animationEnd_ - animationStart_; }

    // Current on its track (started or waiting), as opposed to queued or finished.
    bool IsCurrent() const { return current_; }
    // The entry queued right behind this one, or null.
    TrackEntry* Next() const { return next_.get(); }

    Notifier<TrackEntry&> onStart, onInterrupt, onEnd, onComplete;
    Notifier<TrackEntry&, const SkeletonEvent&> onEvent;

private:
    friend class AnimationState;
    std::shared_ptr<const SkeletonData> data_;  // keeps animation_ (and its events) alive
    const SkeletonClip* animation_;
    int trackIndex_;
    double trackTime_ = 0;
    float animationStart_ = 0;
    float animationEnd_ = 0;
    std::shared_ptr<TrackEntry> next_;
    unsigned revision_ = 0;  // bumped by the time setters (rule 10)
    bool current_ = false;
    bool started_ = false;
};

using TrackEntryPtr = std::shared_ptr<TrackEntry>;

class AnimationState {
public:
    static constexpr int kMaxTracks = 64;

    // `data` must not be null; animations are looked up in it by name.
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    const SkeletonData& data() const { return *data_; }

    // Multiplies every entry's time; <= 0 stops the state.
    float timeScale = 1;

    TrackEntryPtr SetAnimation(int track, std::string_view animationName, bool loop);
    // By reference: `animation` must belong to this state's data (or outlive the entry).
    TrackEntryPtr SetAnimation(int track, const SkeletonClip& animation, bool loop);
    TrackEntryPtr AddAnimation(int track, std::string_view animationName, bool loop, float delay);
    TrackEntryPtr AddAnimation(int track, const SkeletonClip& animation, bool loop, float delay);
    TrackEntryPtr SetEmptyAnimation(int track, float mixDuration);
    TrackEntryPtr AddEmptyAnimation(int track, float mixDuration, float delay);
    // The current entry gets end (if it had started); the queue is dropped.
    void ClearTrack(int track);
    void ClearTracks();
    TrackEntryPtr GetCurrent(int track) const;
    int trackCount() const { return static_cast<int>(tracks_.size()); }

    // Advances the tracks by dt seconds and fires notifications (see the event rules).
    void Update(float dt);
    // Poses the skeleton: records each playing track's animation and time in
    // skeleton.appliedTracks(). Fires nothing. False when no track is playing.
    bool Apply(Skeleton& skeleton) const;

    Notifier<TrackEntry&> onStart, onInterrupt, onEnd, onComplete;
    Notifier<TrackEntry&, const SkeletonEvent&> onEvent;

private:
    struct Track {
        TrackEntryPtr current;
    };
    bool ValidTrack(int track) const;
    Track& TrackAt(int track);
    TrackEntryPtr Make(int track, const SkeletonClip& animation, bool loop);
    TrackEntryPtr SetEntry(int track, TrackEntryPtr entry);
    TrackEntryPtr AddEntry(int track, TrackEntryPtr entry, float delay);
    const SkeletonClip* Find(std::string_view name) const;
    static void DropQueue(TrackEntry& entry);
    // Each returns false when the state was destroyed by a handler.
    bool Notify(Notifier<TrackEntry&> TrackEntry::*entryList, Notifier<TrackEntry&>& stateList,
                TrackEntry& entry, LifeGuard::Watch& watch);
    bool ClearTrack(int track, LifeGuard::Watch& watch);
    bool AdvanceTrack(int track, TrackEntryPtr entry, double seconds, LifeGuard::Watch& watch);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Track> tracks_;
    std::vector<TrackEntryPtr> updateSnapshot_;
    bool updating_ = false;
    LifeGuard guard_;  // last member: flags running updates before anything else goes
};

}  // namespace engine
