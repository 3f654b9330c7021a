/*
 * Turns each request into a record in TweenPool and hands back a small handle to it. The public
 * factories forward to a few helpers, which call New for a record and then fill in its kind,
 * duration, end value and callbacks; no value is stepped here. The control calls go through
 * ForMatching, which walks the pool's running list and applies an operation to each live top-level
 * record that fits. Values of all types travel as a TweenVec, so Vec and As must agree on the slot
 * order.
 */
#include "engine/tween/tweens.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_pool.h"

namespace engine {

using detail::TweenKind;
using detail::TweenPool;
using detail::TweenRecord;
using detail::TweenRef;
using detail::TweenVec;

namespace {

// Packs a value into the four floats a record stores; slots the type does not use are zero.
TweenVec Vec(float v) { return {{v, 0, 0, 0}}; }
TweenVec Vec(Vector2 v) { return {{v.x, v.y, 0, 0}}; }
TweenVec Vec(Vector3 v) { return {{v.x, v.y, v.z, 0}}; }
TweenVec Vec(Color c) { return {{c.r, c.g, c.b, c.a}}; }

// The inverse of Vec, reading back just the slots its type fills. T cannot be deduced from the
// argument, so callers name it, and there is no general body: a new value type needs both a Vec
// overload and a specialisation here.
template <class T>
T As(const TweenVec& v);
template <>
float As<float>(const TweenVec& v) {
    return v.v[0];
}
template <>
Vector2 As<Vector2>(const TweenVec& v) {
    return {v.v[0], v.v[1]};
}
template <>
Vector3 As<Vector3>(const TweenVec& v) {
    return {v.v[0], v.v[1], v.v[2]};
}
template <>
Color As<Color>(const TweenVec& v) {
    return {v.v[0], v.v[1], v.v[2], v.v[3]};
}

// Creates a record of the given kind, writing its handle to ref and returning the record for the
// caller to fill in. A negative duration becomes 0, and so does NaN, because std::max keeps its
// first argument when the comparison is false.
TweenRecord& New(TweenKind kind, float duration, TweenRef& ref) {
    ref = TweenPool::Create(kind);
    TweenRecord& r = TweenPool::At(ref.index);
    r.duration = std::max(0.0f, duration);
    return r;
}

// Wraps the typed getter and setter in closures that speak TweenVec, so the record needs no
// knowledge of T. The getter is not called here, and hasFrom is not set, since the start value is
// read later. If either function is empty, the call logs a warning and returns a default Tween
// without creating a record.
template <class T>
Tween MakeTo(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
    if (!getter || !setter) {
        Log::Warning("Tweens::To needs a getter and a setter");
        return {};
    }
    TweenRef ref;
    TweenRecord& r = New(TweenKind::Value, duration, ref);
    // The functions are moved into the closures, so the record owns them, along with whatever they
    // captured, after this call returns.
    r.getter = [g = std::move(getter)] { return Vec(g()); };
    r.setter = [s = std::move(setter)](const TweenVec& v) { s(As<T>(v)); };
    r.input = Vec(end);
    return Tween(ref);
}

// Unlike MakeTo, the start is known now, so it is stored with hasFrom set and no getter is needed.
// An empty onUpdate is accepted: the setter is then left unset, and the tween is still created
// with its duration.
template <class T>
Tween MakeValue(T from, T to, float duration, std::function<void(T)> onUpdate) {
    TweenRef ref;
    TweenRecord& r = New(TweenKind::Value, duration, ref);
    r.hasFrom = true;
    r.start = Vec(from);
    r.input = Vec(to);
    if (onUpdate) r.setter = [s = std::move(onUpdate)](const TweenVec& v) { s(As<T>(v)); };
    return Tween(ref);
}

// Shared by all the transform tweens. Bits 0, 1 and 2 of mask select x, y and z, so 0x7 means all
// three and MoveY passes 0x2. The name in what is used just for the warning on a null transform,
// where a default Tween comes back and no record is made.
Tween MakeTransform(const char* what, Transform* t, TweenKind kind, Vector3 input, float duration,
                    uint8_t mask = 0x7) {
    if (!t) {
        Log::Warning(std::string("Tweens::") + what + " was given no transform");
        return {};
    }
    TweenRef ref;
    TweenRecord& r = New(kind, duration, ref);
    r.transform = t;
    r.input = Vec(input);
    r.mask = mask;
    // Targets are compared as plain addresses, so the pointer is first converted to Object, the
    // type the Object overloads of Kill, Pause and the rest take. Storing the Transform address
    // directly could differ from theirs if the base part sits at another offset.
    r.target = static_cast<const Object*>(t);
    // The owner lets a call given the GameObject find this tween although its target is the
    // transform.
    r.targetOwner = t->gameObject();
    return Tween(ref);
}

// Makes the transform tween first, then adds the swing settings to its record. The lookup through
// the handle is checked because MakeTransform returns a default Tween for a null transform.
// Settings out of range are clamped, not rejected: a vibrato of -3 becomes 1 and an elasticity of
// 1.5 becomes 1.
Tween MakePunch(const char* what, Transform* t, TweenKind kind, Vector3 punch, float duration, int vibrato,
                float elasticity) {
    Tween tween = MakeTransform(what, t, kind, punch, duration);
    if (TweenRecord* r = TweenPool::Get(tween.ref())) {
        r->vibrato = std::max(1, vibrato);
        r->elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    }
    return tween;
}

// Calls op on every live top-level tween that matches; returns how many.
template <class Match, class Op>
int ForMatching(Match&& match, Op&& op) {
    const auto& running = TweenPool::running();
    int count = 0;
    // By index: op may create tweens (appended, not visited) or kill others (skipped).
    const size_t n = running.size();
    // The bound n is fixed before the loop while the list is fetched again on each pass, so
    // entries appended by op stay beyond the bound. op must not shrink the list, or the later
    // indices would run past its end.
    for (size_t k = 0; k < n; ++k) {
        int index = TweenPool::running()[k];
        TweenRecord& r = TweenPool::At(index);
        // A parent of 0 or more marks a tween inside a sequence, which is left to that sequence.
        // match comes last, so predicates see just live top-level records.
        if (!r.inUse || r.killed || r.parent >= 0 || !match(r)) continue;
        // Counted before op runs, so the result is the number matched, including records op leaves
        // as they were, such as pausing one already paused.
        ++count;
        op(index, r);
    }
    return count;
}

// Matches by exact address, without looking at the owner.
auto PtrMatch(const void* target) {
    return [target](const TweenRecord& r) { return r.target == target; };
}

// Owners are GameObjects, so only a GameObject can match one; no cast is needed (the target
// may be an object that is already being destroyed).
auto ObjectMatch(const Object* target) {
    const void* key = target;
    return [key](const TweenRecord& r) {
        // The test on key keeps a null argument from matching every tween that has no owner. A
        // null argument still matches records whose target is null.
        return r.target == key || (key && static_cast<const void*>(r.targetOwner) == key);
    };
}

// Folds the playing test into the predicate and counts with an empty operation. The walk covers
// the whole list even after a first match.
template <class Match>
bool AnyMatching(Match&& match, bool alsoCheckIfPlaying) {
    return ForMatching([&](const TweenRecord& r) { return match(r) && (!alsoCheckIfPlaying || r.playing); },
                       [](int, TweenRecord&) {}) > 0;
}

// Gives the Kill variants one operation to share; complete is handed on to the pool unchanged.
void KillOp(int index, bool complete) { TweenPool::Kill(index, complete); }

}  // namespace

// The four overloads exist to fix T from the caller's argument types; the checks and the work are
// in MakeTo.
Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                 float duration) {
    return MakeTo<float>(std::move(getter), std::move(setter), endValue, duration);
}
Tween Tweens::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                 float duration) {
    return MakeTo<Vector2>(std::move(getter), std::move(setter), endValue, duration);
}
Tween Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                 float duration) {
    return MakeTo<Vector3>(std::move(getter), std::move(setter), endValue, duration);
}
Tween Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                 float duration) {
    return MakeTo<Color>(std::move(getter), std::move(setter), endValue, duration);
}

// As with To, one overload for each value type, here forwarding to MakeValue.
Tween Tweens::Value(float from, float to, float duration, std::function<void(float)> onUpdate) {
    return MakeValue<float>(from, to, duration, std::move(onUpdate));
}
Tween Tweens::Value(Vector2 from, Vector2 to, float duration, std::function<void(Vector2)> onUpdate) {
    return MakeValue<Vector2>(from, to, duration, std::move(onUpdate));
}
Tween Tweens::Value(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> onUpdate) {
    return MakeValue<Vector3>(from, to, duration, std::move(onUpdate));
}
Tween Tweens::Value(Color from, Color to, float duration, std::function<void(Color)> onUpdate) {
    return MakeValue<Color>(from, to, duration, std::move(onUpdate));
}

Tween Tweens::Move(Transform* t, Vector3 end, float d) {
    return MakeTransform("Move", t, TweenKind::Position, end, d);
}
// The one-axis forms put the end value in its own slot and name that axis in the mask; the zeros
// merely fill the slots the mask leaves out.
Tween Tweens::MoveX(Transform* t, float x, float d) {
    return MakeTransform("MoveX", t, TweenKind::Position, {x, 0, 0}, d, 0x1);
}
Tween Tweens::MoveY(Transform* t, float y, float d) {
    return MakeTransform("MoveY", t, TweenKind::Position, {0, y, 0}, d, 0x2);
}
Tween Tweens::MoveZ(Transform* t, float z, float d) {
    return MakeTransform("MoveZ", t, TweenKind::Position, {0, 0, z}, d, 0x4);
}
Tween Tweens::MoveLocal(Transform* t, Vector3 end, float d) {
    return MakeTransform("MoveLocal", t, TweenKind::LocalPosition, end, d);
}
Tween Tweens::MoveLocalX(Transform* t, float x, float d) {
    return MakeTransform("MoveLocalX", t, TweenKind::LocalPosition, {x, 0, 0}, d, 0x1);
}
Tween Tweens::MoveLocalY(Transform* t, float y, float d) {
    return MakeTransform("MoveLocalY", t, TweenKind::LocalPosition, {0, y, 0}, d, 0x2);
}
Tween Tweens::MoveLocalZ(Transform* t, float z, float d) {
    return MakeTransform("MoveLocalZ", t, TweenKind::LocalPosition, {0, 0, z}, d, 0x4);
}
Tween Tweens::Scale(Transform* t, Vector3 end, float d) {
    return MakeTransform("Scale", t, TweenKind::LocalScale, end, d);
}
// Uniform scale: an end of 2 becomes {2, 2, 2}, and all three axes are driven.
Tween Tweens::Scale(Transform* t, float end, float d) {
    return MakeTransform("Scale", t, TweenKind::LocalScale, {end, end, end}, d);
}
Tween Tweens::ScaleX(Transform* t, float x, float d) {
    return MakeTransform("ScaleX", t, TweenKind::LocalScale, {x, 0, 0}, d, 0x1);
}
Tween Tweens::ScaleY(Transform* t, float y, float d) {
    return MakeTransform("ScaleY", t, TweenKind::LocalScale, {0, y, 0}, d, 0x2);
}

// The mode does no more than choose the record kind; the angles are stored as given in both cases.
Tween Tweens::Rotate(Transform* t, Vector3 euler, float d, RotateMode mode) {
    return MakeTransform("Rotate", t, mode == RotateMode::Fast ? TweenKind::Rotation : TweenKind::Euler,
                         euler, d);
}
Tween Tweens::RotateLocal(Transform* t, Vector3 euler, float d, RotateMode mode) {
    return MakeTransform("RotateLocal", t,
                         mode == RotateMode::Fast ? TweenKind::LocalRotation : TweenKind::LocalEuler, euler,
                         d);
}

// The punch vector is stored in the record's input as an offset, not as an end value.
Tween Tweens::PunchScale(Transform* t, Vector3 punch, float d, int vibrato, float elasticity) {
    return MakePunch("PunchScale", t, TweenKind::PunchScale, punch, d, vibrato, elasticity);
}
Tween Tweens::PunchPosition(Transform* t, Vector3 punch, float d, int vibrato, float elasticity) {
    return MakePunch("PunchPosition", t, TweenKind::PunchPosition, punch, d, vibrato, elasticity);
}
Tween Tweens::PunchRotation(Transform* t, Vector3 punch, float d, int vibrato, float elasticity) {
    return MakePunch("PunchRotation", t, TweenKind::PunchRotation, punch, d, vibrato, elasticity);
}

// Follows the pattern of MakePunch: strength goes in as the input, and the remaining settings are
// added if the record exists. vibrato is at least 1 and randomness is held within 0 to 180
// degrees.
Tween Tweens::ShakePosition(Transform* t, float d, Vector3 strength, int vibrato, float randomness,
                            bool fadeOut) {
    Tween tween = MakeTransform("ShakePosition", t, TweenKind::Shake, strength, d);
    if (TweenRecord* r = TweenPool::Get(tween.ref())) {
        r->vibrato = std::max(1, vibrato);
        r->randomness = std::clamp(randomness, 0.0f, 180.0f);
        r->fadeOut = fadeOut;
    }
    return tween;
}
Tween Tweens::ShakePosition(Transform* t, float d, float strength, int vibrato, float randomness,
                            bool fadeOut) {
    // A single strength shakes x and y and leaves z still: 5 becomes {5, 5, 0}.
    return ShakePosition(t, d, Vector3{strength, strength, 0}, vibrato, randomness, fadeOut);
}

// The wait is a tween of kind Empty that lasts the given seconds, with fn as its completion
// callback. The returned handle controls it like other tweens, and negative seconds count as 0
// through New.
Tween Tweens::DelayedCall(float seconds, std::function<void()> fn, bool ignoreTimeScale) {
    TweenRef ref;
    TweenRecord& r = New(TweenKind::Empty, seconds, ref);
    r.onComplete = std::move(fn);
    r.ignoreTimeScale = ignoreTimeScale;
    return Tween(ref);
}

// A sequence begins with duration 0, as nothing has been added to it yet.
TweenSequence Tweens::Sequence() {
    TweenRef ref;
    New(TweenKind::Sequence, 0, ref);
    return TweenSequence(ref);
}

// An engine pointer passed without a cast picks the Object overload below, because conversion to a
// base class ranks above conversion to void. This one serves other addresses, and an engine object
// cast to void loses the match by owner.
int Tweens::Kill(const void* target, bool complete) {
    return ForMatching(PtrMatch(target), [complete](int i, TweenRecord&) { KillOp(i, complete); });
}
int Tweens::Kill(const Object* target, bool complete) {
    return ForMatching(ObjectMatch(target), [complete](int i, TweenRecord&) { KillOp(i, complete); });
}
int Tweens::Complete(const void* target) {
    return ForMatching(PtrMatch(target), [](int i, TweenRecord&) { TweenPool::Complete(i); });
}
int Tweens::Complete(const Object* target) {
    return ForMatching(ObjectMatch(target), [](int i, TweenRecord&) { TweenPool::Complete(i); });
}
// Pausing clears a flag and leaves the record in the running list, so Play can set the flag again.
int Tweens::Pause(const void* target) {
    return ForMatching(PtrMatch(target), [](int, TweenRecord& r) { r.playing = false; });
}
int Tweens::Pause(const Object* target) {
    return ForMatching(ObjectMatch(target), [](int, TweenRecord& r) { r.playing = false; });
}
int Tweens::Play(const void* target) {
    return ForMatching(PtrMatch(target), [](int, TweenRecord& r) { r.playing = true; });
}
int Tweens::Play(const Object* target) {
    return ForMatching(ObjectMatch(target), [](int, TweenRecord& r) { r.playing = true; });
}
bool Tweens::IsTweening(const void* target, bool alsoCheckIfPlaying) {
    return AnyMatching(PtrMatch(target), alsoCheckIfPlaying);
}
bool Tweens::IsTweening(const Object* target, bool alsoCheckIfPlaying) {
    return AnyMatching(ObjectMatch(target), alsoCheckIfPlaying);
}

// The predicate accepts everything, yet ForMatching still passes over tweens inside sequences.
int Tweens::KillAll(bool complete) {
    return ForMatching([](const TweenRecord&) { return true; },
                       [complete](int i, TweenRecord&) { KillOp(i, complete); });
}
int Tweens::PauseAll() {
    return ForMatching([](const TweenRecord&) { return true; },
                       [](int, TweenRecord& r) { r.playing = false; });
}
int Tweens::PlayAll() {
    return ForMatching([](const TweenRecord&) { return true; },
                       [](int, TweenRecord& r) { r.playing = true; });
}
// Counts by matching with an operation that does nothing, so it costs a walk over the running
// list.
int Tweens::TotalPlaying() {
    return ForMatching([](const TweenRecord& r) { return r.playing; }, [](int, TweenRecord&) {});
}
int Tweens::TotalActive() {
    return ForMatching([](const TweenRecord&) { return true; }, [](int, TweenRecord&) {});
}

// The default is kept in the pool, so it is shared by all callers.
void Tweens::SetDefaultEase(Ease ease) { TweenPool::SetDefaultEase(ease); }
Ease Tweens::defaultEase() { return TweenPool::defaultEase(); }

}  // namespace engine
