/*
 * Steps a pool of tween records once per frame and plays sequences of them on one timeline. Update
 * hands each playing top-level record to Advance, which waits out the delay, reads the start value
 * in Start and shows the result through Render and Write. For a sequence, Render instead moves the
 * children to a timeline time with ForwardPass or BackwardPass, and GotoChild renders each one.
 * User code can kill the tween being stepped, so the steppers recheck Alive after running it.
 * Killing only marks a record; Compact resets it at the end of Update, so references held across
 * callbacks stay valid.
 */
#include "engine/tween/tween_pool.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace engine::detail {
namespace {

constexpr int kChunkSize = 256;
// Frame times are floats summed in doubles; this absorbs their rounding when a loop ends exactly
// on a frame (60 frames of 1/60 s end a 1 s tween in the 60th frame).
constexpr double kSlack = 1e-5;

using Chunk = std::array<TweenRecord, kChunkSize>;

// An index names a slot for good: it selects chunk index / kChunkSize and entry index %
// kChunkSize, so index 300 is entry 44 of chunk 1. used counts slots ever handed out and does not
// go down when a slot is freed.
struct PoolState {
    std::vector<std::unique_ptr<Chunk>> chunks;
    int used = 0;
    std::vector<int> freeSlots;
    std::vector<int> running;  // top-level records in creation order
    std::vector<int> dead;     // killed, reclaimed at the end of the update
    // Swapped with dead while Compact works, so kills made during reclaiming append to dead and
    // not to the list being iterated.
    std::vector<int> reclaiming;
    bool needsCompact = false;  // something was killed or moved into a sequence
    bool updating = false;
    Ease defaultEase = Ease::Linear;
};

PoolState& S() {
    static ResettableState<PoolState> s;
    return s.Get();
}

// ---- small value helpers ----

TweenVec Vec(Vector3 v) { return {{v.x, v.y, v.z, 0}}; }
TweenVec Vec(Quaternion q) { return {{q.x, q.y, q.z, q.w}}; }
Vector3 V3(const TweenVec& v) { return {v.v[0], v.v[1], v.v[2]}; }
Quaternion Q(const TweenVec& v) { return {v.v[0], v.v[1], v.v[2], v.v[3]}; }

TweenVec Add(const TweenVec& a, const TweenVec& b) {
    TweenVec r;
    for (int i = 0; i < 4; ++i) r.v[i] = a.v[i] + b.v[i];
    return r;
}
TweenVec Sub(const TweenVec& a, const TweenVec& b) {
    TweenVec r;
    for (int i = 0; i < 4; ++i) r.v[i] = a.v[i] - b.v[i];
    return r;
}
TweenVec AddScaled(const TweenVec& a, const TweenVec& b, float s) {
    TweenVec r;
    for (int i = 0; i < 4; ++i) r.v[i] = a.v[i] + b.v[i] * s;
    return r;
}

// The masked axes from v, the others from current.
Vector3 Masked(uint8_t mask, Vector3 current, const TweenVec& v) {
    // Bits 0, 1 and 2 stand for x, y and z: a mask of 0x5 takes x and z from v and keeps the
    // current y.
    if (mask & 1) current.x = v.v[0];
    if (mask & 2) current.y = v.v[1];
    if (mask & 4) current.z = v.v[2];
    return current;
}


bool IsTransformKind(TweenKind k) {
    return k != TweenKind::Empty && k != TweenKind::Value && k != TweenKind::Sequence;
}

// A handle counts only when its watch flag is set, so a Value tween without a watched target
// passes here with both handles empty.
bool TargetsAlive(const TweenRecord& r) {
    return (!r.watchTransform || r.transform) && (!r.watchTarget || r.targetLife);
}

bool AliveRef(TweenRef ref) { return ref.index >= 0 && TweenPool::Alive(ref.index, ref.generation); }

// Resetting the record destroys its callbacks, which can run user code. The slot joins freeSlots
// only afterwards, so a tween created by that code cannot land in the record being reset. The
// raised generation makes old refs to this slot fail in Alive.
void Reclaim(int index) {
    TweenRecord& r = TweenPool::At(index);
    uint32_t next = r.generation + 1;
    r = TweenRecord{};
    r.generation = next;
    S().freeSlots.push_back(index);
}

void Compact() {
    auto& s = S();
    if (!s.needsCompact) return;
    s.needsCompact = false;
    // Indices must leave running before their slots are reclaimed. Create pushes the index of a
    // reused slot again, and an old entry left behind would step the new tween twice a frame.
    std::erase_if(s.running, [](int i) {
        const TweenRecord& r = TweenPool::At(i);
        return !r.inUse || r.killed || r.parent >= 0;
    });
    // Destroying callbacks may run user destructors that kill more tweens: those go to a fresh list.
    s.reclaiming.swap(s.dead);
    for (int i : s.reclaiming) Reclaim(i);
    s.reclaiming.clear();
}

// ---- shake ----

TweenVec ShakePoint(TweenRecord& r, int index) {
    int n = std::max(1, r.vibrato);
    // The point after the last segment is zero, so the shake comes to rest on the start position.
    if (index >= n) return {};
    // With a vibrato of 10 and fadeOut set, point 5 has half the strength and point 9 a tenth.
    float amplitude = r.fadeOut ? 1.0f - static_cast<float>(index) / static_cast<float>(n) : 1.0f;
    // Half a turn plus up to randomness degrees either way sends successive points to roughly
    // opposite sides. The angle accumulates in the record, so asking for the same index twice
    // gives different points; ShakeOffset therefore stores the two it is moving between.
    r.shakeAngle += 180.0f + Random::Range(-r.randomness, r.randomness);
    float a = r.shakeAngle * Mathf::Deg2Rad;
    float z = r.change.v[2] != 0 ? Random::Range(-1.0f, 1.0f) : 0.0f;
    return {{std::cos(a) * r.change.v[0] * amplitude, std::sin(a) * r.change.v[1] * amplitude,
             z * r.change.v[2] * amplitude, 0}};
}

Vector3 ShakeOffset(TweenRecord& r, float f) {
    // Both ends give exactly no offset, and the negated test also catches NaN before it reaches
    // the integer conversion below.
    if (!(f > 0) || f >= 1) return {};
    int n = std::max(1, r.vibrato);
    float scaled = f * static_cast<float>(n);
    // For f = 0.25 and a vibrato of 10, scaled is 2.5: segment 2, halfway from point 2 to point 3.
    int segment = std::min(n - 1, static_cast<int>(scaled));
    float u = scaled - static_cast<float>(segment);
    if (segment != r.shakeSegment) {
        // Stepping into the next segment reuses the old end point, which keeps the motion
        // continuous. When a long frame skips segments there is no stored point to continue from,
        // so a new one is drawn; segment 0 begins at rest.
        r.shakeFrom =
            segment == r.shakeSegment + 1 ? r.shakeTo : (segment == 0 ? TweenVec{} : ShakePoint(r, segment));
        r.shakeTo = ShakePoint(r, segment + 1);
        r.shakeSegment = segment;
    }
    return V3(AddScaled(r.shakeFrom, Sub(r.shakeTo, r.shakeFrom), u));
}

// ---- stepping ----

void Render(int index, int loop, double pos);
void RenderSequence(int index, int loop, double pos);

// Reads the start value and fixes the end. False when the target is already gone (then killed).
bool Start(int index) {
    TweenRecord& r = TweenPool::At(index);
    // Start runs at the first step after the delay, not at creation, so the tween begins from
    // whatever value the target has by then. From here on EditableSequence refuses new items.
    r.started = true;
    if (r.kind == TweenKind::Empty || r.kind == TweenKind::Sequence) return true;
    if (r.kind == TweenKind::Value) {
        // With hasFrom, start was filled in beforehand and must not be overwritten by the getter.
        if (!r.hasFrom) r.start = r.getter();
        r.end = r.relative ? Add(r.start, r.input) : r.input;
        r.change = Sub(r.end, r.start);
        return true;
    }
    Transform* t = r.transform.Get();
    if (!t) {
        TweenPool::Kill(index, false);
        return false;
    }
    switch (r.kind) {
        case TweenKind::Position:
        case TweenKind::LocalPosition:
        case TweenKind::LocalScale: {
            Vector3 cur = r.kind == TweenKind::Position        ? t->position()
                          : r.kind == TweenKind::LocalPosition ? t->localPosition()
                                                               : t->localScale();
            r.start = Vec(cur);
            // Axes outside the mask get their current value as the end, so their change is zero.
            r.end = Vec(Masked(r.mask, cur, r.relative ? Add(r.start, r.input) : r.input));
            r.change = Sub(r.end, r.start);
            break;
        }
        case TweenKind::Rotation:
        case TweenKind::LocalRotation: {
            bool world = r.kind == TweenKind::Rotation;
            if (r.relative) {
                // Turning by angles needs the literal Euler path (a turn of 360 is not "no turn").
                r.kind = world ? TweenKind::Euler : TweenKind::LocalEuler;
                r.start = Vec(world ? t->eulerAngles() : t->localEulerAngles());
                r.end = Add(r.start, r.input);
                r.change = Sub(r.end, r.start);
            } else {
                // Absolute rotations leave change unset, because Write interpolates between the
                // two quaternions and does not go through Lerp.
                r.start = Vec(world ? t->rotation() : t->localRotation());
                r.end = Vec(Quaternion::Euler(V3(r.input)));
            }
            break;
        }
        case TweenKind::Euler:
        case TweenKind::LocalEuler:
            r.start = Vec(r.kind == TweenKind::Euler ? t->eulerAngles() : t->localEulerAngles());
            r.end = r.relative ? Add(r.start, r.input) : r.input;
            r.change = Sub(r.end, r.start);
            break;
        case TweenKind::PunchPosition:
        case TweenKind::Shake:
            r.start = Vec(t->localPosition());
            r.change = r.input;
            // No segment is stored yet. The first one is 0, which ShakeOffset sees as following
            // -1, so it starts from the zero shakeTo set here.
            r.shakeSegment = -1;
            r.shakeTo = {};
            if (r.kind == TweenKind::Shake) r.shakeAngle = Random::Range(0.0f, 360.0f);
            break;
        case TweenKind::PunchScale:
            r.start = Vec(t->localScale());
            r.change = r.input;
            break;
        case TweenKind::PunchRotation:
            r.start = Vec(t->localRotation());
            r.change = r.input;
            break;
        default:
            break;
    }
    return true;
}

// The value at eased fraction f of loop offset `offset` (Incremental loops), exact at the ends.
TweenVec Lerp(const TweenRecord& r, float f, int offset) {
    // Adding change back to start can miss the end by a rounding error, so the ends are returned
    // as stored. For a later Incremental loop the offset adds whole changes: start 0, change 10, f
    // 0.5 and offset 2 give 25.
    if (offset == 0 && f == 1.0f) return r.end;
    if (offset == 0 && f == 0.0f) return r.start;
    return AddScaled(r.start, r.change, f + static_cast<float>(offset));
}

void Write(int index, float f, int offset) {
    TweenRecord& r = TweenPool::At(index);
    if (r.kind == TweenKind::Empty) return;
    if (r.kind == TweenKind::Value) {
        if (r.setter) r.setter(Lerp(r, f, offset));
        return;
    }
    Transform* t = r.transform.Get();
    if (!t) {
        TweenPool::Kill(index, false);
        return;
    }
    switch (r.kind) {
        case TweenKind::Position: {
            TweenVec v = Lerp(r, f, offset);
            // With a partial mask the other axes are read back at each write, so an x tween and a
            // y tween can run on one transform without undoing each other.
            t->SetPosition(r.mask == 0x7 ? V3(v) : Masked(r.mask, t->position(), v));
            break;
        }
        case TweenKind::LocalPosition: {
            TweenVec v = Lerp(r, f, offset);
            t->SetLocalPosition(r.mask == 0x7 ? V3(v) : Masked(r.mask, t->localPosition(), v));
            break;
        }
        case TweenKind::LocalScale: {
            TweenVec v = Lerp(r, f, offset);
            t->SetLocalScale(r.mask == 0x7 ? V3(v) : Masked(r.mask, t->localScale(), v));
            break;
        }
        case TweenKind::Rotation:
        case TweenKind::LocalRotation: {
            // The loop offset plays no part here: a rotation covers the same arc in each loop,
            // Incremental ones included.
            Quaternion q = f == 1.0f   ? Q(r.end)
                           : f == 0.0f ? Q(r.start)
                                       : Quaternion::SlerpUnclamped(Q(r.start), Q(r.end), f);
            if (r.kind == TweenKind::Rotation)
                t->SetRotation(q);
            else
                t->SetLocalRotation(q);
            break;
        }
        case TweenKind::Euler:
            t->SetEulerAngles(V3(Lerp(r, f, offset)));
            break;
        case TweenKind::LocalEuler:
            t->SetLocalEulerAngles(V3(Lerp(r, f, offset)));
            break;
        case TweenKind::PunchPosition:
            t->SetLocalPosition(V3(AddScaled(r.start, r.change, PunchShape(f, r.vibrato, r.elasticity))));
            break;
        case TweenKind::PunchScale:
            t->SetLocalScale(V3(AddScaled(r.start, r.change, PunchShape(f, r.vibrato, r.elasticity))));
            break;
        case TweenKind::PunchRotation: {
            float s = PunchShape(f, r.vibrato, r.elasticity);
            t->SetLocalRotation(s == 0 ? Q(r.start) : Q(r.start) * Quaternion::Euler(V3(r.change) * s));
            break;
        }
        case TweenKind::Shake:
            t->SetLocalPosition(V3(r.start) + ShakeOffset(r, f));
            break;
        default:
            break;
    }
}

// Shows loop `loop` at `pos` seconds into it (backwards on the odd loops of a Yoyo).
void Render(int index, int loop, double pos) {
    TweenRecord& r = TweenPool::At(index);
    if (r.kind == TweenKind::Sequence) {
        RenderSequence(index, loop, pos);
        return;
    }
    // A zero duration counts as already at the end, which also avoids the division.
    float t = r.duration > 0 ? static_cast<float>(pos / r.duration) : 1.0f;
    // Time is mirrored before easing, so the way back retraces the same curve: a quarter into loop
    // 1 shows what loop 0 showed at three quarters.
    if (r.loopType == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
    float f = r.useCurve ? EaseValue(r.curve, t) : EaseValue(r.ease, t);
    Write(index, f, r.loopType == LoopType::Incremental ? loop : 0);
}

// A child of a sequence shown at `local` seconds into its own span. Going forward runs its
// callbacks for what it passed; going back only sets values and re-arms them.
void GotoChild(int index, double local, bool forward) {
    TweenRecord& c = TweenPool::At(index);
    const uint32_t gen = c.generation;
    if (!TargetsAlive(c)) {
        TweenPool::Kill(index, false);
        return;
    }
    if (!c.started && !Start(index)) return;
    const int n = std::max(1, c.loops);
    const double d = c.duration;
    // A zero-length child satisfies this at any offset, so the division by d below is reached only
    // with a positive d.
    const bool atEnd = local + kSlack >= d * n;
    int k = n - 1;
    double pos = d;
    if (!atEnd && d > 0) {
        // A 1 s child with 3 loops at local 1.5 gets k = 1 and pos = 0.5. The slack can push k up
        // just before a boundary, which would make pos slightly negative without the clamp.
        k = std::min(n - 1, static_cast<int>(std::floor((local + kSlack) / d)));
        pos = std::max(0.0, local - k * d);
    }
    if (forward) {
        // Loops passed since the last step are each shown at their end and reported, so a long
        // frame skips neither their final value nor their onStepComplete.
        while (c.completedLoops < k) {
            Render(index, c.completedLoops, d);
            if (!TweenPool::Alive(index, gen)) return;
            ++c.completedLoops;
            TweenPool::Fire(c.onStepComplete);
            if (!TweenPool::Alive(index, gen)) return;
        }
    } else {
        c.nestedDone = false;
    }
    c.completedLoops = k;
    c.position = pos;
    c.lastOffset = local;
    Render(index, k, pos);
    if (!TweenPool::Alive(index, gen) || !forward) return;
    TweenPool::Fire(c.onUpdate);
    if (!TweenPool::Alive(index, gen)) return;
    // nestedDone lets the end callbacks run once per pass. The child is not killed at its end,
    // since a looping or reversing sequence needs it again.
    if (atEnd && !c.nestedDone) {
        c.nestedDone = true;
        c.completedLoops = n;
        TweenPool::Fire(c.onStepComplete);
        if (!TweenPool::Alive(index, gen)) return;
        TweenPool::Fire(c.onComplete);
    } else if (!atEnd) {
        c.nestedDone = false;
    }
}

// Forward through the timeline from a to b: children in start order, callbacks in (a, b].
void ForwardPass(int index, double a, double b) {
    TweenRecord& s = TweenPool::At(index);
    const uint32_t gen = s.generation;
    for (size_t i = 0; i < s.items.size(); ++i) {
        SequenceItem& item = s.items[i];
        if (item.child.index < 0) {
            // The half-open window makes each callback run in one step only: steps from 0.9 to 1.1
            // and on to 1.3 run a callback at 1.0 in the first. With lastTime at -1, one at time 0
            // also falls inside.
            if (item.time > a + kSlack && item.time <= b + kSlack) {
                TweenPool::Fire(item.callback);
                if (!TweenPool::Alive(index, gen)) return;
            }
            continue;
        }
        if (b + kSlack < item.time || !AliveRef(item.child)) continue;
        // A child whose span has passed is held at its end, so a frame that jumps over it still
        // shows its final value.
        double local = std::clamp(b - item.time, 0.0, item.span);
        TweenRecord& c = TweenPool::At(item.child.index);
        // A finished child gets the same clamped offset each frame and is skipped, so it stops
        // writing and leaves the target to later children.
        if (c.started && local == c.lastOffset) continue;
        GotoChild(item.child.index, local, true);
        if (!TweenPool::Alive(index, gen)) return;
    }
}

// After a rewind to the top: the next forward pass shows the child again (even at offset 0) and
// runs its callbacks again, nested sequences included.
void Rearm(int index) {
    TweenRecord& c = TweenPool::At(index);
    // Real offsets are clamped to zero or more, so -1 matches none of them and forces the child to
    // be shown again.
    c.lastOffset = -1;
    c.completedLoops = 0;
    c.nestedDone = false;
    if (c.kind != TweenKind::Sequence) return;
    c.lastTime = -1;
    for (auto& item : c.items)
        if (AliveRef(item.child)) Rearm(item.child.index);
}

// Back to time b: started children in reverse order, so the earliest sets the value last.
void BackwardPass(int index, double b, bool rewind) {
    TweenRecord& s = TweenPool::At(index);
    const uint32_t gen = s.generation;
    for (size_t i = s.items.size(); i-- > 0;) {
        SequenceItem& item = s.items[i];
        // Callback items are passed over, so moving backwards runs none of them.
        if (item.child.index < 0 || !AliveRef(item.child)) continue;
        TweenRecord& c = TweenPool::At(item.child.index);
        if (!c.started) continue;
        double local = std::clamp(b - item.time, 0.0, item.span);
        // Say A moves an object from 0 to 5 and then B from 5 to 9. Going back to time 0 writes
        // B's 5 first and A's 0 after it, leaving the object where it began.
        if (local != c.lastOffset) GotoChild(item.child.index, local, false);
        if (!TweenPool::Alive(index, gen)) return;
        if (rewind && AliveRef(item.child)) Rearm(item.child.index);
    }
}

void RenderSequence(int index, int loop, double pos) {
    TweenRecord& s = TweenPool::At(index);
    const uint32_t gen = s.generation;
    const double d = s.duration;
    float t = d > 0 ? static_cast<float>(pos / d) : 1.0f;
    if (s.loopType == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
    float f = s.useCurve ? EaseValue(s.curve, t) : EaseValue(s.ease, t);
    // The ease bends the timeline itself. A curve that dips makes time smaller than in the last
    // step, and the children are then moved backwards even within a single loop.
    double time = static_cast<double>(f) * d;
    if (loop != s.lastLoop) {
        // Restart (and Incremental, which sequences treat alike) begins again from the top; a Yoyo
        // simply turns around.
        if (s.lastLoop >= 0 && s.loopType != LoopType::Yoyo) {
            BackwardPass(index, 0, true);
            if (!TweenPool::Alive(index, gen)) return;
            s.lastTime = -1;
        }
        s.lastLoop = loop;
    }
    if (time >= s.lastTime)
        ForwardPass(index, s.lastTime, time);
    else
        BackwardPass(index, time, false);
    if (TweenPool::Alive(index, gen)) s.lastTime = time;
}

void Advance(int index, double dt) {
    TweenRecord& r = TweenPool::At(index);
    const uint32_t gen = r.generation;
    if (!TargetsAlive(r)) {
        TweenPool::Kill(index, false);
        return;
    }
    if (!r.started) {
        r.elapsedDelay += dt;
        if (r.elapsedDelay + kSlack < r.delay) return;
        // The part of the frame beyond the delay goes to the tween: a delay of 0.5 reached at 0.53
        // leaves 0.03 to play.
        dt = std::max(0.0, r.elapsedDelay - r.delay);
        if (!Start(index)) return;
    }
    const double d = r.duration;
    const int total = r.loops < 0 ? -1 : std::max(1, r.loops);
    r.position += dt;
    // One frame can finish several loops: with d = 1 and position 2.3, two loop ends are shown and
    // reported, and 0.3 carries into the third loop. On the last loop the surplus is dropped. A
    // zero-length tween with a loop count runs all its loops here in one frame.
    while (d <= 0 || r.position + kSlack >= d) {
        const bool last = total >= 0 && r.completedLoops + 1 >= total;
        Render(index, r.completedLoops, d);  // the loop's own end, exactly
        if (!TweenPool::Alive(index, gen)) return;
        ++r.completedLoops;
        if (last) {
            r.position = d;
            TweenPool::Fire(r.onUpdate);
            if (!TweenPool::Alive(index, gen)) return;
            TweenPool::Fire(r.onStepComplete);
            if (!TweenPool::Alive(index, gen)) return;
            TweenPool::Fire(r.onComplete);
            if (!TweenPool::Alive(index, gen)) return;
            TweenPool::Kill(index, false);
            return;
        }
        // The slack may end a loop slightly early, which would otherwise leave a negative
        // remainder.
        r.position = d > 0 ? std::max(0.0, r.position - d) : 0.0;
        TweenPool::Fire(r.onStepComplete);
        if (!TweenPool::Alive(index, gen)) return;
        if (d <= 0) break;  // endless zero-length loops: one per frame
    }
    Render(index, r.completedLoops, r.position);
    if (r.onUpdate && TweenPool::Alive(index, gen)) TweenPool::Fire(r.onUpdate);
}

// A getter or setter that throws ends its tween; nothing leaves the frame loop.
template <class Fn>
void Guarded(int index, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string("Tween stopped by an exception: ") + e.what());
        TweenPool::Kill(index, false);
    } catch (...) {
        Log::Error("Tween stopped by an exception");
        TweenPool::Kill(index, false);
    }
}

// Walks from the sequence up through its parents. If A holds B, adding A to B visits B and then A
// and is refused; adding a sequence to itself matches at the first step.
bool WouldNest(int sequence, int child) {
    // A sequence may not end up inside itself.
    for (int i = sequence; i >= 0; i = TweenPool::At(i).parent)
        if (i == child) return true;
    return false;
}

// Keeps items sorted by time, as both passes rely on. upper_bound places an equal time after the
// existing ones, so two callbacks at 2 s run in the order they were added.
void InsertItem(TweenRecord& s, SequenceItem item) {
    auto at = std::upper_bound(s.items.begin(), s.items.end(), item.time,
                               [](double t, const SequenceItem& x) { return t < x.time; });
    s.items.insert(at, std::move(item));
}

// Started sequences are refused because the passes hold references into items while callbacks run,
// and an insertion could move the vector's storage.
TweenRecord* EditableSequence(TweenRef ref) {
    TweenRecord* s = TweenPool::Get(ref);
    if (!s || s->kind != TweenKind::Sequence) return nullptr;
    if (s->started) {
        Log::Warning("A tween sequence takes no items once it has started");
        return nullptr;
    }
    return s;
}

}  // namespace

// The returned ref pairs the slot with its current generation: once slot 5 is reclaimed at
// generation 3, a ref of {5, 3} no longer matches the new tenant's 4.
TweenRef TweenPool::Create(TweenKind kind) {
    auto& s = S();
    int index;
    if (!s.freeSlots.empty()) {
        index = s.freeSlots.back();
        s.freeSlots.pop_back();
    } else {
        if (s.used == static_cast<int>(s.chunks.size()) * kChunkSize)
            s.chunks.push_back(std::make_unique<Chunk>());
        index = s.used++;
    }
    TweenRecord& r = At(index);
    r.inUse = true;
    r.kind = kind;
    bool ownShape = kind == TweenKind::Sequence || kind == TweenKind::Shake ||
                    kind == TweenKind::PunchPosition || kind == TweenKind::PunchScale ||
                    kind == TweenKind::PunchRotation;
    // A sequence applies its ease to the whole timeline, and shakes and punches have a shape of
    // their own, so the default ease is kept from bending them.
    r.ease = ownShape ? Ease::Linear : s.defaultEase;
    r.watchTransform = IsTransformKind(kind);
    s.running.push_back(index);
    return {index, r.generation};
}

// Neither the range nor the generation is checked: index must lie in [0, used), and the record may
// be killed or free. Go through Alive or Get when starting from a ref.
TweenRecord& TweenPool::At(int index) { return (*S().chunks[index / kChunkSize])[index % kChunkSize]; }

bool TweenPool::Alive(int index, uint32_t generation) {
    // The range test comes first because callback items carry index -1 and At would read outside
    // the chunks.
    if (index < 0 || index >= S().used) return false;
    const TweenRecord& r = At(index);
    return r.inUse && !r.killed && r.generation == generation;
}

TweenRecord* TweenPool::Get(TweenRef ref) {
    return Alive(ref.index, ref.generation) ? &At(ref.index) : nullptr;
}

const std::vector<int>& TweenPool::running() { return S().running; }

Ease TweenPool::defaultEase() { return S().defaultEase; }
// Create copies the default into each record, so a change affects only tweens made afterwards.
void TweenPool::SetDefaultEase(Ease ease) { S().defaultEase = ease; }

// An exception from a callback is logged and the tween carries on, unlike one from a getter or
// setter, which ends it. While the callback runs its slot is empty, so firing the same slot again
// from inside does nothing.
void TweenPool::Fire(std::function<void()>& slot) {
    if (!slot) return;
    // Run a moved-out copy: the callback may replace its own slot while it runs.
    std::function<void()> fn = std::move(slot);
    slot = nullptr;
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string("Tween callback threw: ") + e.what());
    } catch (...) {
        Log::Error("Tween callback threw");
    }
    // Puts the function back for later loops and frames, unless the callback installed a new one.
    if (!slot) slot = std::move(fn);
}

void TweenPool::Update() {
    auto& s = S();
    // A callback that calls Update would otherwise step tweens twice and let Compact reset records
    // still in use further up the stack.
    if (s.updating) return;
    s.updating = true;
    const double dt = Time::deltaTime();
    const double unscaledDt = Time::unscaledDeltaTime();
    // Tweens made by callbacks land beyond n and first run next frame.
    const size_t n = s.running.size();
    for (size_t k = 0; k < n; ++k) {
        // The list is indexed afresh each time because callbacks can grow and reallocate it. It
        // does not shrink during the loop, as Compact runs only afterwards.
        const int index = s.running[k];
        const TweenRecord& r = At(index);
        // Tweens killed or moved into a sequence stay listed until Compact, so they are skipped
        // here; a child moves only with its parent.
        if (!r.inUse || r.killed || r.parent >= 0 || !r.playing) continue;
        const double step = r.ignoreTimeScale ? unscaledDt : dt;
        Guarded(index, [&] { Advance(index, step); });
    }
    Compact();
    s.updating = false;
}

void TweenPool::Kill(int index, bool complete) {
    TweenRecord& r = At(index);
    if (!r.inUse || r.killed) return;
    if (complete) {
        // Complete shows the final value and then calls back with complete = false, so both routes
        // end in the marking below.
        Complete(index);
        return;
    }
    // Marked before any user code runs, so a second Kill from a child's or this tween's onKill
    // returns at once and the slot enters dead a single time.
    r.killed = true;
    S().dead.push_back(index);
    S().needsCompact = true;
    for (size_t i = 0; i < r.items.size(); ++i) {
        TweenRef child = r.items[i].child;
        if (AliveRef(child)) Kill(child.index, false);
    }
    // Runs after the children were killed, so their onKill callbacks come before the sequence's
    // own. A tween that finishes normally gets here too.
    Fire(r.onKill);
}

// Jumps to the end of the last loop without showing the loops between, then kills the tween. One
// still waiting skips its delay, and one whose target has gone is killed without onComplete.
void TweenPool::Complete(int index) {
    TweenRecord& r = At(index);
    if (!r.inUse || r.killed) return;
    const uint32_t gen = r.generation;
    Guarded(index, [&] {
        if (!TargetsAlive(r)) {
            Kill(index, false);
            return;
        }
        if (!r.started) {
            r.elapsedDelay = r.delay;
            if (!Start(index)) return;
        }
        // An endless tween has no last loop, so it finishes the one it is in: with 4 loops
        // completed, total becomes 5 and loop index 4 is shown at its end.
        const int total = r.loops < 0 ? r.completedLoops + 1 : std::max(1, r.loops);
        r.completedLoops = total - 1;
        r.position = r.duration;
        Render(index, total - 1, r.duration);
        if (!Alive(index, gen)) return;
        r.completedLoops = total;
        Fire(r.onUpdate);
        if (!Alive(index, gen)) return;
        Fire(r.onComplete);
        if (!Alive(index, gen)) return;
        Kill(index, false);
    });
}

// The child leaves the top-level list and from then on follows the parent's clock. It must be
// alive, not started and without a parent, since it can have only one driver.
void TweenPool::SequenceAdd(TweenRef sequence, TweenRef child, Place place, float time) {
    TweenRecord* s = EditableSequence(sequence);
    if (!s) return;
    TweenRecord* c = Get(child);
    if (!c) {
        Log::Warning("A dead tween cannot join a sequence");
        return;
    }
    if (c->parent >= 0 || c->started || WouldNest(sequence.index, child.index)) {
        Log::Warning("A tween that has started or belongs to a sequence cannot join another");
        return;
    }
    if (c->loops < 0) {
        Log::Warning("An endless tween plays one loop inside a sequence");
        c->loops = 1;
    }
    c->parent = sequence.index;
    c->playing = true;
    // The child's entry in running is dropped at the next Compact; until then Update skips it
    // because of its parent.
    S().needsCompact = true;
    double at = place == Place::Append ? s->duration
                : place == Place::Join ? s->lastItemTime
                                       : std::max(0.0f, time);
    SequenceItem item;
    // Appending a 2 s tween with a 0.5 s delay to a 1 s sequence gives at = 1, time = 1.5, span =
    // 2 and a new duration of 3.5. lastItemTime stays at 1, so a Join lines up with the start of
    // the delay, not its end.
    item.time = at + c->delay;
    item.span = c->duration * std::max(1, c->loops);
    item.child = child;
    c->delay = 0;  // now part of its place in the timeline
    s->lastItemTime = at;
    s->duration = std::max(s->duration, item.time + item.span);
    InsertItem(*s, std::move(item));
}

void TweenPool::SequenceAddCallback(TweenRef sequence, float time, std::function<void()> fn) {
    TweenRecord* s = EditableSequence(sequence);
    if (!s) return;
    SequenceItem item;
    item.time = time < 0 ? s->duration : time;
    item.callback = std::move(fn);
    s->lastItemTime = item.time;
    // A callback placed beyond the end lengthens the sequence, so the timeline reaches it. A
    // following Join starts at the callback's time.
    s->duration = std::max(s->duration, item.time);
    InsertItem(*s, std::move(item));
}

void TweenPool::SequenceAddInterval(TweenRef sequence, float seconds, bool prepend) {
    TweenRecord* s = EditableSequence(sequence);
    // The negated comparison turns away zero, negative and NaN lengths alike.
    if (!s || !(seconds > 0)) return;
    if (prepend) {
        // Shifting all items by the same amount keeps them sorted, so none needs reinserting.
        for (auto& item : s->items) item.time += seconds;
        s->lastItemTime += seconds;
    } else {
        // The gap counts as the last item: adding 1 s to a 2 s sequence makes a later Join start
        // at 2 and a later Append at 3.
        s->lastItemTime = s->duration;
    }
    s->duration += seconds;
}

}  // namespace engine::detail
