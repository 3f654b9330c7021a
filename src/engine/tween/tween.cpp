/*
 * Carries out what the tween handles ask for. Each TweenAccess call looks its record up again
 * through TweenPool::Get, so a stale handle changes nothing and reads as zero or false. Setters
 * write fields of the record, while ending a tween and building a sequence are passed on to
 * TweenPool. Calls that would upset a sequence's timeline go through Timing first, which turns
 * away tweens that have a parent.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween_pool.h"

namespace engine {
namespace detail {
namespace {

// Timing of a tween inside a sequence is fixed by its place in the timeline.
TweenRecord* Timing(TweenRef ref, const char* what) {
    // Null has two causes: a dead tween, silently, or a sequence member, with a warning that names
    // the call. Pause, Play, Kill and Complete pass through here as well.
    TweenRecord* r = TweenPool::Get(ref);
    if (!r) return nullptr;
    if (r->parent >= 0) {
        Log::Warning(std::string(what) + " ignored: the tween belongs to a sequence");
        return nullptr;
    }
    return r;
}

}  // namespace

void TweenAccess::SetEase(TweenRef ref, Ease ease) {
    if (TweenRecord* r = TweenPool::Get(ref)) {
        // The last call of SetEase and SetEaseCurve wins: useCurve decides, and the other setting
        // stays stored.
        r->ease = ease;
        r->useCurve = false;
    }
}

void TweenAccess::SetEaseCurve(TweenRef ref, const AnimationCurve& curve) {
    if (TweenRecord* r = TweenPool::Get(ref)) {
        r->curve = curve;
        r->useCurve = true;
    }
}

void TweenAccess::SetDelay(TweenRef ref, float seconds) {
    TweenRecord* r = Timing(ref, "SetDelay");
    if (!r) return;
    if (r->started) {
        Log::Warning("SetDelay ignored: the tween has already started");
        return;
    }
    r->delay = std::max(0.0f, seconds);
}

void TweenAccess::SetLoops(TweenRef ref, int count, LoopType type) {
    TweenRecord* r = Timing(ref, "SetLoops");
    if (!r) return;
    // Any negative count is stored as -1 and 0 as 1, so -5 loops without end. Unlike the delay,
    // loops may be changed after the start.
    r->loops = count < 0 ? -1 : std::max(1, count);
    r->loopType = type;
}

void TweenAccess::SetUpdate(TweenRef ref, bool ignoreTimeScale) {
    if (TweenRecord* r = TweenPool::Get(ref)) r->ignoreTimeScale = ignoreTimeScale;
}

void TweenAccess::SetTarget(TweenRef ref, const void* target) {
    TweenRecord* r = TweenPool::Get(ref);
    if (!r) return;
    // A plain pointer is only a key and is not followed here. The object fields are cleared so
    // that an Object set earlier no longer counts as the target or ends the tween.
    r->target = target;
    r->targetOwner = nullptr;
    r->targetLife.Reset();
    r->watchTarget = false;
}

void TweenAccess::SetTargetObject(TweenRef ref, const Object* target) {
    TweenRecord* r = TweenPool::Get(ref);
    if (!r) return;
    if (!target) {
        SetTarget(ref, nullptr);
        return;
    }
    r->target = target;
    // The owner lets a kill by game object also find tweens whose target is one of its components;
    // for other kinds of object it is null.
    if (auto* go = dynamic_cast<const GameObject*>(target))
        r->targetOwner = go;
    else if (auto* c = dynamic_cast<const Component*>(target))
        r->targetOwner = c->gameObject();
    else
        r->targetOwner = nullptr;
    r->targetLife = Handle<Object>(const_cast<Object*>(target));
    r->watchTarget = true;
}

void TweenAccess::SetRelative(TweenRef ref, bool relative) {
    // Get rather than Timing: a relative end value does not move the tween in the timeline, so
    // sequence members may set it until they start.
    TweenRecord* r = TweenPool::Get(ref);
    if (!r) return;
    if (r->started) {
        Log::Warning("SetRelative ignored: the tween has already started");
        return;
    }
    r->relative = relative;
}

void TweenAccess::SetCallback(TweenRef ref, Callback which, std::function<void()> fn) {
    TweenRecord* r = TweenPool::Get(ref);
    if (!r) return;
    // One function is held per kind: a new one replaces the old, and an empty one removes it.
    switch (which) {
        case Callback::Update:
            r->onUpdate = std::move(fn);
            break;
        case Callback::StepComplete:
            r->onStepComplete = std::move(fn);
            break;
        case Callback::Complete:
            r->onComplete = std::move(fn);
            break;
        case Callback::Kill:
            r->onKill = std::move(fn);
            break;
    }
}

void TweenAccess::Pause(TweenRef ref) {
    if (TweenRecord* r = Timing(ref, "Pause")) r->playing = false;
}

void TweenAccess::Play(TweenRef ref) {
    if (TweenRecord* r = Timing(ref, "Play")) r->playing = true;
}

void TweenAccess::Kill(TweenRef ref, bool complete) {
    // Timing has checked the generation, so the bare index still names this tween.
    if (Timing(ref, "Kill")) TweenPool::Kill(ref.index, complete);
}

void TweenAccess::Complete(TweenRef ref) {
    if (Timing(ref, "Complete")) TweenPool::Complete(ref.index);
}

bool TweenAccess::IsActive(TweenRef ref) { return TweenPool::Get(ref) != nullptr; }

bool TweenAccess::IsPlaying(TweenRef ref) {
    // A tween in a sequence has no pause of its own, so the walk goes up through the parents and
    // the outermost sequence gives the answer.
    const TweenRecord* r = TweenPool::Get(ref);
    while (r && r->parent >= 0) r = &TweenPool::At(r->parent);
    return r && r->playing;
}

float TweenAccess::Elapsed(TweenRef ref, bool includeLoops) {
    const TweenRecord* r = TweenPool::Get(ref);
    if (!r) return 0;
    // Three finished loops of 2 seconds and a position of 0.5 give 6.5.
    double loopsDone = includeLoops ? r->completedLoops * r->duration : 0.0;
    return static_cast<float>(loopsDone + r->position);
}

float TweenAccess::Duration(TweenRef ref, bool includeLoops) {
    const TweenRecord* r = TweenPool::Get(ref);
    if (!r) return 0;
    if (!includeLoops) return static_cast<float>(r->duration);
    // Tested before the product, where max would turn -1 into a single loop.
    if (r->loops < 0) return INFINITY;
    return static_cast<float>(r->duration * std::max(1, r->loops));
}

int TweenAccess::CompletedLoops(TweenRef ref) {
    const TweenRecord* r = TweenPool::Get(ref);
    return r ? r->completedLoops : 0;
}

}  // namespace detail

using detail::TweenPool;

TweenSequence TweenSequence::Append(const Tween& tween) const {
    TweenPool::SequenceAdd(ref_, tween.ref(), TweenPool::Place::Append, 0);
    return *this;
}

TweenSequence TweenSequence::Join(const Tween& tween) const {
    TweenPool::SequenceAdd(ref_, tween.ref(), TweenPool::Place::Join, 0);
    return *this;
}

TweenSequence TweenSequence::Insert(float time, const Tween& tween) const {
    TweenPool::SequenceAdd(ref_, tween.ref(), TweenPool::Place::Insert, time);
    return *this;
}

TweenSequence TweenSequence::AppendInterval(float seconds) const {
    TweenPool::SequenceAddInterval(ref_, seconds, false);
    return *this;
}

TweenSequence TweenSequence::PrependInterval(float seconds) const {
    TweenPool::SequenceAddInterval(ref_, seconds, true);
    return *this;
}

TweenSequence TweenSequence::AppendCallback(std::function<void()> fn) const {
    // -1 takes the place of a time and stands for the end of the timeline.
    TweenPool::SequenceAddCallback(ref_, -1, std::move(fn));
    return *this;
}

TweenSequence TweenSequence::InsertCallback(float time, std::function<void()> fn) const {
    // Clamped so that a negative time means the start and is not taken for the -1 of
    // AppendCallback.
    TweenPool::SequenceAddCallback(ref_, std::max(0.0f, time), std::move(fn));
    return *this;
}

}  // namespace engine
