#pragma once

#include <functional>

#include "engine/core/math.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine {

class Object;
class Transform;

enum class RotateMode : uint8_t {
    Fast,           // the shortest way to the end rotation (never more than 180 degrees)
    FastBeyond360,  // the Euler angles themselves are tweened, so 360 turns once
};

// Starting and controlling tweens. Timing:
// - every tween advances once per frame in TweenUpdate (after the routines, before the late
//   per-frame hooks; see frame_loop.h) by the scaled frame time, or the unscaled one with
//   SetUpdate(true);
// - a tween made before a frame's TweenUpdate advances in it; one made inside TweenUpdate (from a
//   callback) advances from the next frame's;
// - it starts when its delay has passed: then it reads its start value (getter or transform), so
//   the starting point is where the value is at that moment; the time left over in that frame is
//   played at once;
// - its last step sets the end value exactly.
// Transform tweens take the transform as their target and end (OnKill, no OnComplete) when the
// transform's object is destroyed. The default ease is Linear (SetDefaultEase changes it for
// tweens made afterwards); punch, shake and sequence timelines are always Linear unless set.
class Tweens {
public:
    // A value reached through a getter and a setter, from its value at the start to endValue.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                    float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                    float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                    float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                    float duration);
    // A value from `from` to `to`, handed to onUpdate at every step.
    static Tween Value(float from, float to, float duration, std::function<void(float)> onUpdate);
    static Tween Value(Vector2 from, Vector2 to, float duration, std::function<void(Vector2)> onUpdate);
    static Tween Value(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> onUpdate);
    static Tween Value(Color from, Color to, float duration, std::function<void(Color)> onUpdate);

    // Transform shortcuts. Move* tween the world position, MoveLocal* the local one; the one-axis
    // forms leave the other axes to whatever else moves them. Scale* tween the local scale.
    static Tween Move(Transform* transform, Vector3 endValue, float duration);
    static Tween MoveX(Transform* transform, float endValue, float duration);
    static Tween MoveY(Transform* transform, float endValue, float duration);
    static Tween MoveZ(Transform* transform, float endValue, float duration);
    static Tween MoveLocal(Transform* transform, Vector3 endValue, float duration);
    static Tween MoveLocalX(Transform* transform, float endValue, float duration);
    static Tween MoveLocalY(Transform* transform, float endValue, float duration);
    static Tween MoveLocalZ(Transform* transform, float endValue, float duration);
    static Tween Scale(Transform* transform, Vector3 endValue, float duration);
    static Tween Scale(Transform* transform, float endValue, float duration);
    static Tween ScaleX(Transform* transform, float endValue, float duration);
    static Tween ScaleY(Transform* transform, float endValue, float duration);
    // World rotation to the Euler angles (degrees). SetRelative turns by the angles instead
    // (as with FastBeyond360).
    static Tween Rotate(Transform* transform, Vector3 eulerEnd, float duration,
                        RotateMode mode = RotateMode::Fast);
    static Tween RotateLocal(Transform* transform, Vector3 eulerEnd, float duration,
                             RotateMode mode = RotateMode::Fast);
    // Punches push the local scale / position / rotation (degrees) towards value + punch and
    // swing back: `vibrato` half swings, fading out; elasticity (0..1) is how far the swings go
    // past the start. They end exactly where they started.
    static Tween PunchScale(Transform* transform, Vector3 punch, float duration, int vibrato = 10,
                            float elasticity = 1);
    static Tween PunchPosition(Transform* transform, Vector3 punch, float duration, int vibrato = 10,
                               float elasticity = 1);
    static Tween PunchRotation(Transform* transform, Vector3 punch, float duration, int vibrato = 10,
                               float elasticity = 1);
    // Shakes the local position: `vibrato` random points (the engine Random, so seeded runs repeat)
    // up to `strength` per axis, each turned about 180 +- randomness degrees from the last in x/y;
    // with fadeOut the points shrink towards the end. Ends exactly at the start position.
    static Tween ShakePosition(Transform* transform, float duration, Vector3 strength = {1, 1, 0},
                               int vibrato = 10, float randomness = 90, bool fadeOut = true);
    static Tween ShakePosition(Transform* transform, float duration, float strength, int vibrato = 10,
                               float randomness = 90, bool fadeOut = true);

    // Calls fn once, `seconds` from now (game time, or real frame time with ignoreTimeScale).
    static Tween DelayedCall(float seconds, std::function<void()> fn, bool ignoreTimeScale = false);

    static TweenSequence Sequence();

    // Control by target (SetTarget; a transform tween's transform). An engine GameObject also
    // matches the tweens of its components (its transform's among them). Tweens inside sequences
    // are left to their sequence. Each returns how many tweens it touched.
    static int Kill(const void* target, bool complete = false);
    static int Kill(const Object* target, bool complete = false);
    static int Complete(const void* target);
    static int Complete(const Object* target);
    static int Pause(const void* target);
    static int Pause(const Object* target);
    static int Play(const void* target);
    static int Play(const Object* target);
    static bool IsTweening(const void* target, bool alsoCheckIfPlaying = false);
    static bool IsTweening(const Object* target, bool alsoCheckIfPlaying = false);

    static int KillAll(bool complete = false);
    static int PauseAll();
    static int PlayAll();
    // Active tweens and sequences that are not paused (not counting those inside sequences).
    static int TotalPlaying();
    // Active tweens and sequences, paused or not (not counting those inside sequences).
    static int TotalActive();

    static void SetDefaultEase(Ease ease);
    static Ease defaultEase();
};

}  // namespace engine
