#pragma once

// Internal to engine/tween: the pooled records behind Tween handles, and how they step.
// Records live in fixed chunks that never move, so a record stays put while its own callbacks
// run (and create other tweens). A killed record is reclaimed only at the end of TweenUpdate.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine {
class GameObject;
}

namespace engine::detail {

enum class TweenKind : uint8_t {
    Empty,          // timing only (delayed calls)
    Value,          // getter / setter
    Position,       // world position (masked axes)
    LocalPosition,  // (masked axes)
    LocalScale,     // (masked axes)
    Rotation,       // world rotation, shortest way
    LocalRotation,
    Euler,  // world Euler angles, literally
    LocalEuler,
    PunchPosition,
    PunchScale,
    PunchRotation,
    Shake,
    Sequence,
};

struct TweenVec {
    float v[4] = {0, 0, 0, 0};
};

struct SequenceItem {
    double time = 0;  // start in the timeline (the child's own delay included)
    double span = 0;  // the child's loops together
    TweenRef child;   // index -1: a callback
    std::function<void()> callback;
};

struct TweenRecord {
    // Read at every step.
    uint32_t generation = 0;
    bool inUse = false;
    bool killed = false;
    bool playing = true;
    bool started = false;
    bool ignoreTimeScale = false;
    bool relative = false;
    bool useCurve = false;
    bool hasFrom = false;         // Value kind: start given, not read
    bool watchTarget = false;     // ends when targetLife goes
    bool watchTransform = false;  // ends when transform goes
    bool nestedDone = false;      // inside a sequence: OnComplete ran for the current pass
    TweenKind kind = TweenKind::Empty;
    Ease ease = Ease::Linear;
    LoopType loopType = LoopType::Restart;
    uint8_t mask = 0x7;  // transform kinds: which axes are written
    int parent = -1;     // the sequence that owns it
    int loops = 1;       // -1: endless
    int completedLoops = 0;
    double delay = 0;
    double duration = 0;
    double elapsedDelay = 0;
    double position = 0;  // seconds into the current loop
    // (64 bytes: one cache line so far)
    TweenVec start, change;
    Handle<Transform> transform;
    TweenVec end;
    std::function<void(const TweenVec&)> setter;
    std::function<void()> onUpdate;

    // Read at the start, at loop ends, inside sequences and by the global controls.
    TweenVec input;          // the end value (or punch, strength) as given
    double lastOffset = -1;  // inside a sequence: the offset into its span last shown
    double lastTime = -1;    // sequence: the timeline time last shown (-1: before the start)
    int lastLoop = -1;       // sequence: loop last shown
    Handle<Object> targetLife;
    const void* target = nullptr;
    const GameObject* targetOwner = nullptr;
    std::function<TweenVec()> getter;
    std::function<void()> onStepComplete;
    std::function<void()> onComplete;
    std::function<void()> onKill;
    AnimationCurve curve;
    int vibrato = 10;
    float elasticity = 1;
    float randomness = 90;
    bool fadeOut = true;
    int shakeSegment = -1;
    float shakeAngle = 0;
    TweenVec shakeFrom, shakeTo;
    std::vector<SequenceItem> items;
    double lastItemTime = 0;  // where Join puts the next item
};

class TweenPool {
public:
    // A new record, queued to run from the next TweenUpdate that reaches it.
    static TweenRef Create(TweenKind kind);
    // The live record (not killed) of ref, or null.
    static TweenRecord* Get(TweenRef ref);
    static TweenRecord& At(int index);
    static bool Alive(int index, uint32_t generation);

    static void Update();
    static void Kill(int index, bool complete);
    static void Complete(int index);

    enum class Place { Append, Join, Insert };
    static void SequenceAdd(TweenRef sequence, TweenRef child, Place place, float time);
    // time < 0: appended.
    static void SequenceAddCallback(TweenRef sequence, float time, std::function<void()> fn);
    static void SequenceAddInterval(TweenRef sequence, float seconds, bool prepend);

    // Top-level records in creation order (killed ones included until the next compaction).
    // Index loops over it are safe while tweens are created or killed.
    static const std::vector<int>& running();

    static Ease defaultEase();
    static void SetDefaultEase(Ease ease);

    // Runs a callback slot; it may replace or clear its own slot, or kill its tween.
    static void Fire(std::function<void()>& slot);
};

}  // namespace engine::detail
