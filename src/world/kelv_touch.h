#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"

namespace game {

enum class TouchGesture { None = 0, Swipe = 1 };

// One finger on the room, shared (std::shared_ptr) between the InputManager, which refreshes it
// every frame until the finger lifts, and the object that received it, which follows the finger.
//
// World positions are the screen point at depth 0 through `camSpace`. `active` turns false in the
// frame the finger is seen lifted (phase Ended; a cancelled or vanished finger counts as lifted);
// the manager drops the record one frame later, so a holder always sees Ended once.
class KelvTouch {
public:
    // From a platform touch: copies it, runs UpdatePosition, then startPos = pos and startTime =
    // the game time.
    KelvTouch(const engine::Touch& platformTouch, engine::Camera* camera);
    // From a screen point (an empty platform record there); startPos is that point in the world.
    KelvTouch(float screenX, float screenY, engine::Camera* camera);

    engine::Touch touch;
    engine::Handle<engine::Camera> camSpace;
    engine::Vector3 pos;        // world position of the finger
    engine::Vector3 screenPos;  // screen position, z 0
    engine::Vector3 startPos;   // world position at creation
    bool active = true;
    TouchGesture gesture = TouchGesture::None;
    float startTime = 0;
    float swipeDistanceThreshold = 0.2f;  // world units
    bool swipeTested = false;
    engine::Vector3 prevPos;     // screen position at the previous update
    engine::Vector3 currentPos;  // screen position now
    engine::Vector2 swipeDirection;
    float swipeDistance = 0;

    // Brings the positions up to date with `touch`. Once, more than 0.05 s after the start, the
    // distance moved is measured and a move of swipeDistanceThreshold or more is a swipe.
    void UpdatePosition();

    bool ended() const { return touch.phase == engine::TouchPhase::Ended; }

private:
    engine::Vector3 WorldPoint(engine::Vector2 screen) const;
};

}  // namespace game
