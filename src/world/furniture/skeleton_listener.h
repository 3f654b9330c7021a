#pragma once

#include <functional>
#include <memory>

#include "engine/core/object.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_animation.h"

namespace game {

// One subscription of a piece of furniture to a skeleton's notifications: the events or the
// completions of a skeleton's animation state, or the completion of one track entry. Subscribing
// again replaces the previous subscription (so a step that runs twice never adds a second one);
// Cancel and the destructor remove it, and never touch a skeleton or entry that is gone.
// Main thread only; safe to cancel from inside the notification it handles.
class SkeletonListener {
public:
    using EventFn = std::function<void(engine::TrackEntry&, const engine::SkeletonEvent&)>;
    using CompleteFn = std::function<void(engine::TrackEntry&)>;

    SkeletonListener() = default;
    SkeletonListener(const SkeletonListener&) = delete;
    SkeletonListener& operator=(const SkeletonListener&) = delete;
    ~SkeletonListener() { Cancel(); }

    // False (nothing subscribed) without a skeleton or animation state.
    bool OnEvent(engine::SkeletonAnimation* skeleton, EventFn fn);
    bool OnComplete(engine::SkeletonAnimation* skeleton, CompleteFn fn);
    bool OnEntryComplete(const engine::TrackEntryPtr& entry, CompleteFn fn);
    void Cancel();
    bool active() const { return id_ != 0; }

private:
    enum class Kind { None, Event, Complete, EntryComplete };
    engine::AnimationState* LiveState() const;
    Kind kind_ = Kind::None;
    engine::Handle<engine::SkeletonAnimation> skeleton_;
    engine::AnimationState* state_ = nullptr;
    std::weak_ptr<engine::TrackEntry> entry_;
    engine::ListenerId id_ = 0;
};

}  // namespace game
