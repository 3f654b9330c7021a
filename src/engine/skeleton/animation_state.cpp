/*
 * Keeps one owning pointer per track to the entry that plays, with followers chained behind it
 * through next_. The Set and Add calls build an entry and hand it to SetEntry or AddEntry, which
 * link it in; Update walks a snapshot of the tracks and lets AdvanceTrack split each step into
 * wait, playback and takeovers; Apply copies the result to a skeleton. Handlers may run in the
 * middle of these and may replace entries or destroy the state, so code that goes on after a
 * notification first checks a LifeGuard watch and then whether its entry is still current.
 */
#include "engine/skeleton/animation_state.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/skeleton/timeline_walk.h"

namespace engine {

// `animation` is dereferenced here, so it must not be null. The played part starts out as the
// whole clip.
TrackEntry::TrackEntry(std::shared_ptr<const SkeletonData> data, const SkeletonClip* animation,
                       int trackIndex, bool looping)
    : loop(looping),
      data_(std::move(data)),
      animation_(animation),
      trackIndex_(trackIndex),
      animationEnd_(animation->duration) {}

void TrackEntry::SetTrackTime(float seconds) {
    // NaN and infinity become 0, as negative values do.
    trackTime_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
    // Bumped even when the time stays the same, so a handler that sets the current time again
    // still ends the running step.
    ++revision_;
}

void TrackEntry::SetAnimationStart(float seconds) {
    if (!std::isfinite(seconds)) seconds = 0;
    // The end set so far is the upper bound, so the order of the two setters matters: with a 2 s
    // clip and the end at 1, a start of 1.5 becomes 1. To move the part later, set the end first.
    animationStart_ = std::clamp(seconds, 0.0f, animationEnd_);
    ++revision_;
}

void TrackEntry::SetAnimationEnd(float seconds) {
    if (!std::isfinite(seconds)) seconds = animation_->duration;
    animationEnd_ = std::clamp(seconds, animationStart_, animation_->duration);
    ++revision_;
}

float TrackEntry::AnimationTime() const {
    double length = animationEnd_ - animationStart_;
    // Also keeps fmod from dividing by zero, which would give NaN.
    if (length <= 0) return animationStart_;
    // With start 0.5, end 2.5 and track time 5, a looping entry stands at 0.5 + 1 = 1.5, another
    // one at 2.5. At exactly one length the looping entry is back at its start.
    double local = loop ? std::fmod(trackTime_, length) : std::min(trackTime_, length);
    return static_cast<float>(animationStart_ + local);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    if (!data_) data_ = std::make_shared<SkeletonData>();  // a caller bug; stay usable, play nothing
}

AnimationState::~AnimationState() {
    // Entries the game still holds read as no longer current.
    for (auto& t : tracks_)
        for (TrackEntry* e = t.current.get(); e; e = e->next_.get()) e->current_ = false;
}

bool AnimationState::ValidTrack(int track) const {
    if (track >= 0 && track < kMaxTracks) return true;
    Log::Error("AnimationState: track " + std::to_string(track) + " is out of range (0 to " +
               std::to_string(kMaxTracks - 1) + ")");
    return false;
}

AnimationState::Track& AnimationState::TrackAt(int track) {
    // Growing may move the tracks, so a reference from here must not be kept across a handler. The
    // vector never shrinks, so an index stays valid throughout an update.
    if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(track + 1);
    return tracks_[track];
}

const SkeletonClip* AnimationState::Find(std::string_view name) const {
    const SkeletonClip* clip = data_->FindAnimation(name);
    if (!clip)
        Log::Error("AnimationState: skeleton '" + data_->name() + "' has no animation '" + std::string(name) +
                   "'");
    return clip;
}

TrackEntryPtr AnimationState::Make(int track, const SkeletonClip& animation, bool loop) {
    // The entry shares data_, so one the game keeps can still read its clip after the state is
    // gone.
    return std::make_shared<TrackEntry>(data_, &animation, track, loop);
}

void AnimationState::DropQueue(TrackEntry& entry) {
    // Unlinks one entry at a time, so a long queue is not released by nested destructors and a
    // kept entry no longer leads to the others.
    TrackEntryPtr n = std::move(entry.next_);
    while (n) {
        n->current_ = false;
        n = std::move(n->next_);
    }
}

bool AnimationState::Notify(Notifier<TrackEntry&> TrackEntry::*entryList, Notifier<TrackEntry&>& stateList,
                            TrackEntry& entry, LifeGuard::Watch& watch) {
    (entry.*entryList).Dispatch(entry);
    // stateList is a member of this state, so it must not be touched once an entry handler has
    // destroyed the state. The caller has to hold the entry by a shared pointer, as a handler may
    // take it off its track.
    if (!watch.alive()) return false;
    stateList.Dispatch(entry);
    return watch.alive();
}

TrackEntryPtr AnimationState::SetAnimation(int track, std::string_view animationName, bool loop) {
    if (!ValidTrack(track)) return nullptr;
    const SkeletonClip* clip = Find(animationName);
    return clip ? SetEntry(track, Make(track, *clip, loop)) : nullptr;
}

TrackEntryPtr AnimationState::SetAnimation(int track, const SkeletonClip& animation, bool loop) {
    if (!ValidTrack(track)) return nullptr;
    return SetEntry(track, Make(track, animation, loop));
}

TrackEntryPtr AnimationState::SetEmptyAnimation(int track, float mixDuration) {
    if (!ValidTrack(track)) return nullptr;
    auto entry = Make(track, SkeletonClip::Empty(), false);
    // Set before SetEntry, whose start handlers may read it.
    entry->mixDuration = mixDuration;
    return SetEntry(track, std::move(entry));
}

TrackEntryPtr AnimationState::AddAnimation(int track, std::string_view animationName, bool loop,
                                           float delay) {
    if (!ValidTrack(track)) return nullptr;
    const SkeletonClip* clip = Find(animationName);
    return clip ? AddEntry(track, Make(track, *clip, loop), delay) : nullptr;
}

TrackEntryPtr AnimationState::AddAnimation(int track, const SkeletonClip& animation, bool loop, float delay) {
    if (!ValidTrack(track)) return nullptr;
    return AddEntry(track, Make(track, animation, loop), delay);
}

TrackEntryPtr AnimationState::AddEmptyAnimation(int track, float mixDuration, float delay) {
    if (!ValidTrack(track)) return nullptr;
    auto entry = Make(track, SkeletonClip::Empty(), false);
    entry->mixDuration = mixDuration;
    return AddEntry(track, std::move(entry), delay);
}

TrackEntryPtr AnimationState::SetEntry(int track, TrackEntryPtr entry) {
    LifeGuard::Watch watch(guard_);
    // The local pointer keeps the old entry alive through its interrupt and end handlers.
    TrackEntryPtr old = std::move(TrackAt(track).current);
    if (old) {
        DropQueue(*old);
        old->current_ = false;
    }
    entry->current_ = true;
    entry->started_ = true;
    // Installed before any handler runs, so GetCurrent inside interrupt or end already gives the
    // new entry.
    tracks_[track].current = entry;
    // An entry still waiting out its delay never announced a start, so it leaves silently.
    if (old && old->started_) {
        if (!Notify(&TrackEntry::onInterrupt, onInterrupt, *old, watch)) return entry;
        if (!Notify(&TrackEntry::onEnd, onEnd, *old, watch)) return entry;
    }
    // A handler above may already have replaced the new entry.
    if (entry->current_) Notify(&TrackEntry::onStart, onStart, *entry, watch);
    return entry;
}

TrackEntryPtr AnimationState::AddEntry(int track, TrackEntryPtr entry, float delay) {
    Track& t = TrackAt(track);
    if (!t.current) {
        entry->current_ = true;
        t.current = entry;
        if (std::isfinite(delay) && delay > 0) {
            entry->delay = delay;  // starts when the wait is over (Update)
            return entry;
        }
        entry->started_ = true;
        LifeGuard::Watch watch(guard_);
        Notify(&TrackEntry::onStart, onStart, *entry, watch);
        return entry;
    }
    TrackEntry* last = t.current.get();
    while (last->next_) last = last->next_.get();
    double point;
    if (std::isfinite(delay) && delay > 0) {
        point = delay;
    } else {
        double length = last->animationEnd_ - last->animationStart_;
        double end = length;
        // A loop of length 2 at track time 5 gives (floor(2.5) + 1) * 2 = 6, and a delay of -0.2
        // then makes the point 5.8. At exactly 4 the loop just begun counts, giving 6 as well.
        if (last->loop && length > 0 && last->current_ && last->started_)
            end = (std::floor(last->trackTime_ / length) + 1) * length;
        // A NaN or infinite delay counts as 0. The point is fixed now; later changes to the
        // previous entry's start, end or loop do not move it.
        point = std::max(0.0, end + (std::isfinite(delay) ? delay : 0.0f));
    }
    entry->delay = static_cast<float>(point);
    last->next_ = entry;
    return entry;
}

bool AnimationState::ClearTrack(int track, LifeGuard::Watch& watch) {
    if (static_cast<size_t>(track) >= tracks_.size()) return true;
    // Emptied before end is sent, so an animation set by the handler on this track stays.
    TrackEntryPtr old = std::move(tracks_[track].current);
    if (!old) return true;
    DropQueue(*old);
    old->current_ = false;
    if (old->started_) return Notify(&TrackEntry::onEnd, onEnd, *old, watch);
    return true;
}

void AnimationState::ClearTrack(int track) {
    if (!ValidTrack(track)) return;
    LifeGuard::Watch watch(guard_);
    ClearTrack(track, watch);
}

void AnimationState::ClearTracks() {
    LifeGuard::Watch watch(guard_);
    // The size is read anew on each pass, so tracks added by an end handler are cleared too.
    for (size_t i = 0; i < tracks_.size(); ++i)
        if (!ClearTrack(static_cast<int>(i), watch)) return;
}

TrackEntryPtr AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[track].current;
}

void AnimationState::Update(float dt) {
    if (updating_) return;  // rule 11
    double seconds = static_cast<double>(dt) * timeScale;
    // Returns before updating_ is set, so a step that advances nothing leaves no state behind.
    if (!std::isfinite(seconds) || !(seconds > 0)) return;
    LifeGuard::Watch watch(guard_);
    updating_ = true;
    // Entries current at the start; one that becomes current during the update waits (rule 10).
    updateSnapshot_.clear();
    for (auto& t : tracks_) updateSnapshot_.push_back(t.current);
    for (size_t i = 0; i < updateSnapshot_.size(); ++i) {
        TrackEntryPtr e = updateSnapshot_[i];
        // A handler of an earlier track may have replaced or cleared this one.
        if (!e || tracks_[i].current != e) continue;
        // On false the members no longer exist, so not even updating_ may be reset.
        if (!AdvanceTrack(static_cast<int>(i), std::move(e), seconds, watch)) return;  // state is gone
    }
    updateSnapshot_.clear();
    updating_ = false;
}

bool AnimationState::AdvanceTrack(int track, TrackEntryPtr e, double seconds, LifeGuard::Watch& watch) {
    const size_t i = static_cast<size_t>(track);
    // Counted in the state's seconds, before the entry's own timeScale, so that it can pass to an
    // entry with another scale.
    double remaining = seconds;
    // Bounded: each pass either returns or moves on to the next queued entry.
    for (int pass = 0; pass < 1000; ++pass) {
        double scale = e->timeScale;
        if (!std::isfinite(scale) || !(scale > 0)) return true;
        if (!e->started_) {
            double wait = e->delay;
            double available = remaining * scale;
            if (available < wait) {
                e->delay = static_cast<float>(wait - available);
                return true;
            }
            // With 0.5 s left, scale 2 and a delay of 0.6, the wait uses 0.3 s and the entry plays
            // on with 0.2 s, moving its track time by 0.4.
            remaining -= wait / scale;
            e->delay = 0;
            e->started_ = true;
            if (!Notify(&TrackEntry::onStart, onStart, *e, watch)) return false;
            if (tracks_[i].current != e || !(remaining > 0)) return true;
            // Read again because a start handler may have changed or paused it.
            scale = e->timeScale;
            if (!std::isfinite(scale) || !(scale > 0)) return true;
        }
        const double t0 = e->trackTime_;
        const double t1 = t0 + remaining * scale;
        double limit = t1;
        bool stops = false;  // the entry leaves its track at `limit` (queue takeover or trackEnd)
        if (e->next_) {
            // A point already passed is raised to t0: the entry then leaves without moving on.
            double point = std::max(static_cast<double>(e->next_->delay), t0);
            if (point <= t1) {
                limit = point;
                stops = true;
            }
        }
        if (std::isfinite(e->trackEnd)) {
            double end = std::max(static_cast<double>(e->trackEnd), t0);
            // The earlier of the two stops wins. Without a queue stop, a trackEnd exactly at t1
            // counts as reached in this step.
            if (end < limit || (!stops && end <= limit)) {
                limit = end;
                stops = true;
            }
        }
        // Written before the events fire, so handlers read the end of the step as TrackTime, and a
        // time they set is not overwritten afterwards.
        e->trackTime_ = limit;

        // Taken after the start handlers, so their time changes do not cancel this step.
        const unsigned revision = e->revision_;
        const auto& events = e->animation_->events;
        const float start = e->animationStart_, end = e->animationEnd_;
        // Both searches need events sorted by time. The range includes both borders: for times 0,
        // 0.5, 1, 1 and the part 0.5 to 1 it holds the last three, numbered from 0 by the walk.
        auto first = std::lower_bound(events.begin(), events.end(), start,
                                      [](const SkeletonEvent& ev, float t) { return ev.time < t; });
        auto last = std::upper_bound(first, events.end(), end,
                                     [](float t, const SkeletonEvent& ev) { return t < ev.time; });
        bool destroyed = false;
        auto unchanged = [&] {
            // Must come first, since tracks_ is gone along with the state.
            if (!watch.alive()) {
                destroyed = true;
                return false;
            }
            return tracks_[i].current == e && e->revision_ == revision;
        };
        auto fire = [&](size_t k) {
            const SkeletonEvent& ev = *(first + static_cast<std::ptrdiff_t>(k));
            e->onEvent.Dispatch(*e, ev);
            if (!watch.alive()) {
                destroyed = true;
                return false;
            }
            // The state's handlers still get this event when an entry handler has moved or
            // replaced the entry; the check follows after both.
            onEvent.Dispatch(*e, ev);
            return unchanged();
        };
        auto complete = [&] {
            if (!Notify(&TrackEntry::onComplete, onComplete, *e, watch)) {
                destroyed = true;
                return false;
            }
            return unchanged();
        };
        const double length = static_cast<double>(end) - start;
        bool walked = detail::WalkTimeline(
            t0, limit, length, e->loop, static_cast<size_t>(last - first),
            [&](size_t k) {
                return static_cast<double>((first + static_cast<std::ptrdiff_t>(k))->time) - start;
            },
            fire, complete);
        // A stopped walk can mean a changed entry or a destroyed state; this flag tells them
        // apart, and just the second makes Update quit.
        if (destroyed) return false;
        if (!walked || !stops) return true;

        // Takeover (rule 13): the entry leaves, the next queued one (if any) goes on with the rest.
        const double rest = (t1 - limit) / scale;
        // Moved out, so the finished entry's Next() reads null even if the game keeps it.
        TrackEntryPtr next = std::move(e->next_);
        e->current_ = false;
        tracks_[i].current = next;
        if (next) {
            next->current_ = true;
            // Skips the wait branch on the next pass: the delay of a queued entry is its start
            // point, already reached, and must not be waited out again.
            next->started_ = true;
        }
        if (!Notify(&TrackEntry::onEnd, onEnd, *e, watch)) return false;
        // An end handler may have put something else on the track; `next` then gets no start.
        if (!next || tracks_[i].current != next) return true;
        if (!Notify(&TrackEntry::onStart, onStart, *next, watch)) return false;
        if (tracks_[i].current != next) return true;
        e = std::move(next);
        // If t1 is 3, the limit 2 and the old scale 2, 0.5 s remain, which the next entry
        // multiplies by its own timeScale.
        remaining = rest;
        if (!(remaining > 0)) return true;
    }
    return true;
}

bool AnimationState::Apply(Skeleton& skeleton) const {
    // Cleared first, so tracks that stopped since the last call leave nothing behind.
    skeleton.applied_.clear();
    for (size_t i = 0; i < tracks_.size(); ++i) {
        const TrackEntry* e = tracks_[i].current.get();
        // An entry waiting out its delay contributes no pose yet, while a finished non-looping one
        // still does.
        if (!e || !e->started_) continue;
        skeleton.applied_.push_back({static_cast<int>(i), e->animation_, e->AnimationTime()});
    }
    return !skeleton.applied_.empty();
}

}  // namespace engine
