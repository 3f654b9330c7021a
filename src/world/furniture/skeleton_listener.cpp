/*
 * Keeps at most one callback subscribed to a skeleton's animation state or to a single track
 * entry. Each subscribe call cancels the old callback, then records the source, the kind and the
 * id, which Cancel later uses to unsubscribe from the right list if the source still exists.
 */
#include "world/furniture/skeleton_listener.h"

namespace game {

engine::AnimationState* SkeletonListener::LiveState() const {
    engine::SkeletonAnimation* s = skeleton_.Get();
    // A renderer initialised again has a new state: the old subscription went with the old one.
    return s && s->state() == state_ ? state_ : nullptr;
}

bool SkeletonListener::OnEvent(engine::SkeletonAnimation* skeleton, EventFn fn) {
    // Runs before the checks, so a call that returns false has still dropped the earlier
    // subscription.
    Cancel();
    engine::AnimationState* st = skeleton ? skeleton->state() : nullptr;
    if (!st || !fn) return false;
    skeleton_ = skeleton;
    state_ = st;
    kind_ = Kind::Event;
    id_ = st->onEvent.Subscribe(std::move(fn));
    return true;
}

bool SkeletonListener::OnComplete(engine::SkeletonAnimation* skeleton, CompleteFn fn) {
    Cancel();
    engine::AnimationState* st = skeleton ? skeleton->state() : nullptr;
    if (!st || !fn) return false;
    skeleton_ = skeleton;
    state_ = st;
    kind_ = Kind::Complete;
    id_ = st->onComplete.Subscribe(std::move(fn));
    return true;
}

bool SkeletonListener::OnEntryComplete(const engine::TrackEntryPtr& entry, CompleteFn fn) {
    Cancel();
    if (!entry || !fn) return false;
    // Held weakly: listening does not keep a finished entry alive.
    entry_ = entry;
    kind_ = Kind::EntryComplete;
    id_ = entry->onComplete.Subscribe(std::move(fn));
    return true;
}

void SkeletonListener::Cancel() {
    switch (kind_) {
        case Kind::Event:
            if (engine::AnimationState* st = LiveState()) st->onEvent.Unsubscribe(id_);
            break;
        case Kind::Complete:
            if (engine::AnimationState* st = LiveState()) st->onComplete.Unsubscribe(id_);
            break;
        case Kind::EntryComplete:
            // A failed lock means the entry is gone and its listener list with it, so nothing is
            // left to remove.
            if (engine::TrackEntryPtr e = entry_.lock()) e->onComplete.Unsubscribe(id_);
            break;
        case Kind::None:
            break;
    }
    // Back to the empty state, which makes a repeated Cancel harmless, such as the destructor's
    // after an explicit one.
    kind_ = Kind::None;
    id_ = 0;
    skeleton_.Reset();
    state_ = nullptr;
    entry_.reset();
}

}  // namespace game
