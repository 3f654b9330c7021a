#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/math.h"
#include "engine/tween/ease.h"

namespace engine {

class Object;

enum class LoopType : uint8_t {
    Restart,      // each loop starts again from the start value
    Yoyo,         // every second loop runs backwards (two loops come back to the start)
    Incremental,  // each loop continues from where the last one ended
};

namespace detail {

// Slot and generation of a pooled tween record; a stale generation reads as a dead tween.
struct TweenRef {
    int index = -1;
    uint32_t generation = 0;
    bool operator==(const TweenRef&) const = default;
};

// The operations behind the handles (tween.cpp). Every one is a no-op on a dead tween.
struct TweenAccess {
    enum class Callback { Update, StepComplete, Complete, Kill };
    static void SetEase(TweenRef ref, Ease ease);
    static void SetEaseCurve(TweenRef ref, const AnimationCurve& curve);
    static void SetDelay(TweenRef ref, float seconds);
    static void SetLoops(TweenRef ref, int count, LoopType type);
    static void SetUpdate(TweenRef ref, bool ignoreTimeScale);
    static void SetTarget(TweenRef ref, const void* target);
    static void SetTargetObject(TweenRef ref, const Object* target);
    static void SetRelative(TweenRef ref, bool relative);
    static void SetCallback(TweenRef ref, Callback which, std::function<void()> fn);
    static void Pause(TweenRef ref);
    static void Play(TweenRef ref);
    static void Kill(TweenRef ref, bool complete);
    static void Complete(TweenRef ref);
    static bool IsActive(TweenRef ref);
    static bool IsPlaying(TweenRef ref);
    static float Elapsed(TweenRef ref, bool includeLoops);
    static float Duration(TweenRef ref, bool includeLoops);
    static int CompletedLoops(TweenRef ref);
};

}  // namespace detail

// What tweens and sequences share. A handle is weak and cheap to copy: once its tween has been
// killed or has completed, IsActive() reads false and every call on it does nothing.
// Setters return the handle, so set-up chains:
//   Tweens::Scale(t, 1, 0.3f).SetEase(Ease::OutBack).SetDelay(0.5f).OnComplete([] { ... });
// Set a tween up in the frame it is created: the delay, SetRelative and the start value are
// read when it starts. Callbacks run inside TweenUpdate (see tween_update.h) on the main thread;
// they may create, kill or complete tweens, this one included.
template <class Self>
class TweenControls {
public:
    Self SetEase(Ease ease) const { return Do(&detail::TweenAccess::SetEase, ease); }
    Self SetEase(const AnimationCurve& curve) const { return Do(&detail::TweenAccess::SetEaseCurve, curve); }
    // Seconds to wait before starting (before the start value is read). Only before it starts.
    Self SetDelay(float seconds) const { return Do(&detail::TweenAccess::SetDelay, seconds); }
    // count -1 loops without end; 0 counts as 1.
    Self SetLoops(int count, LoopType type = LoopType::Restart) const {
        detail::TweenAccess::SetLoops(ref_, count, type);
        return self();
    }
    // true: advances by unscaled time, so it runs on while the time scale is 0.
    Self SetUpdate(bool ignoreTimeScale) const {
        return Do(&detail::TweenAccess::SetUpdate, ignoreTimeScale);
    }
    // The key for Tweens::Kill(target) and the like. An engine object as target also ends the tween
    // (OnKill, no OnComplete) when the object is destroyed, and Kill(gameObject) matches tweens
    // whose target is that object or one of its components.
    Self SetTarget(const void* target) const { return Do(&detail::TweenAccess::SetTarget, target); }
    Self SetTarget(const Object* target) const { return Do(&detail::TweenAccess::SetTargetObject, target); }
    // The end value counts from the start value (end = start + given). Only before it starts.
    Self SetRelative(bool relative = true) const { return Do(&detail::TweenAccess::SetRelative, relative); }
    // After every step that changed the value.
    Self OnUpdate(std::function<void()> fn) const {
        return On(detail::TweenAccess::Callback::Update, std::move(fn));
    }
    // At the end of every loop (the last one included).
    Self OnStepComplete(std::function<void()> fn) const {
        return On(detail::TweenAccess::Callback::StepComplete, std::move(fn));
    }
    // Once, when the last loop ends or Complete() is called; the end value is already set.
    Self OnComplete(std::function<void()> fn) const {
        return On(detail::TweenAccess::Callback::Complete, std::move(fn));
    }
    // Once, whenever the tween goes: after completing, when killed, or when its target went away.
    Self OnKill(std::function<void()> fn) const {
        return On(detail::TweenAccess::Callback::Kill, std::move(fn));
    }

    Self Pause() const {
        detail::TweenAccess::Pause(ref_);
        return self();
    }
    Self Play() const {
        detail::TweenAccess::Play(ref_);
        return self();
    }
    // Ends the tween now; with complete, it first jumps to its end (OnComplete runs).
    void Kill(bool complete = false) const { detail::TweenAccess::Kill(ref_, complete); }
    // Jumps to the end of the last loop (the current one when endless), runs OnComplete, ends.
    void Complete() const { detail::TweenAccess::Complete(ref_); }

    bool IsActive() const { return detail::TweenAccess::IsActive(ref_); }
    explicit operator bool() const { return IsActive(); }
    // Active and not paused (a delay counts as playing).
    bool IsPlaying() const { return detail::TweenAccess::IsPlaying(ref_); }
    // Seconds played (without the delay); with includeLoops, over all loops so far.
    float Elapsed(bool includeLoops = true) const { return detail::TweenAccess::Elapsed(ref_, includeLoops); }
    // Seconds of one loop, or of all loops (infinity when endless). 0 once dead.
    float Duration(bool includeLoops = true) const {
        return detail::TweenAccess::Duration(ref_, includeLoops);
    }
    int CompletedLoops() const { return detail::TweenAccess::CompletedLoops(ref_); }

    detail::TweenRef ref() const { return ref_; }
    bool operator==(const TweenControls& o) const { return ref_ == o.ref_; }

protected:
    TweenControls() = default;
    explicit TweenControls(detail::TweenRef ref) : ref_(ref) {}
    detail::TweenRef ref_;

private:
    Self self() const { return Self(ref_); }
    template <class Fn, class Arg>
    Self Do(Fn fn, const Arg& arg) const {
        fn(ref_, arg);
        return self();
    }
    Self On(detail::TweenAccess::Callback which, std::function<void()> fn) const {
        detail::TweenAccess::SetCallback(ref_, which, std::move(fn));
        return self();
    }
};

// A handle to one tween or delayed call (made by Tweens, see tweens.h). Default-constructed it is
// empty (never active).
class Tween : public TweenControls<Tween> {
public:
    Tween() = default;
    explicit Tween(detail::TweenRef ref) : TweenControls(ref) {}
};
using TweenHandle = Tween;

// A handle to a timeline of tweens and callbacks (Tweens::Sequence()). Build it in the frame it
// is created; it starts at the next TweenUpdate and then refuses further items (log warning).
// A tween put into a sequence belongs to it: it no longer runs, pauses or is killed on its own
// (Tweens::Kill(target) skips it), and it ends when the sequence ends. Its own delay is added to
// its place in the timeline; endless loops inside a sequence count as one loop.
// Playing forward, each child's OnUpdate / OnStepComplete / OnComplete and each callback run as
// the timeline passes them (again in every Restart loop); running backwards (Yoyo) sets values only.
class TweenSequence : public TweenControls<TweenSequence> {
public:
    TweenSequence() = default;
    explicit TweenSequence(detail::TweenRef ref) : TweenControls(ref) {}
    operator Tween() const { return Tween(ref_); }  // NOLINT: a sequence is a tween

    // Adds at the end of the timeline.
    TweenSequence Append(const Tween& tween) const;
    TweenSequence Append(const TweenSequence& sequence) const { return Append(Tween(sequence)); }
    // Adds at the start time of the item added last (tween, interval or callback).
    TweenSequence Join(const Tween& tween) const;
    TweenSequence Join(const TweenSequence& sequence) const { return Join(Tween(sequence)); }
    // Adds at `time` seconds into the timeline.
    TweenSequence Insert(float time, const Tween& tween) const;
    TweenSequence Insert(float time, const TweenSequence& sequence) const {
        return Insert(time, Tween(sequence));
    }
    TweenSequence AppendInterval(float seconds) const;
    TweenSequence PrependInterval(float seconds) const;
    TweenSequence AppendCallback(std::function<void()> fn) const;
    TweenSequence InsertCallback(float time, std::function<void()> fn) const;
};

}  // namespace engine
