/*
 * Tracks one finger in screen and world space and decides a single time whether it swiped. Both
 * constructors call UpdatePosition before setting startPos, so that first pass only fills the
 * positions. Later calls refresh them and compare the world point with startPos.
 */
#include "world/kelv_touch.h"

#include "engine/core/time.h"

namespace game {

KelvTouch::KelvTouch(const engine::Touch& platformTouch, engine::Camera* camera)
    : touch(platformTouch), camSpace(camera) {
    UpdatePosition();
    startPos = pos;
    startTime = engine::Time::time();
}

KelvTouch::KelvTouch(float screenX, float screenY, engine::Camera* camera) : camSpace(camera) {
    touch.position = {screenX, screenY};
    touch.rawPosition = touch.position;
    UpdatePosition();
    startPos = WorldPoint(touch.position);
    startTime = engine::Time::time();
}

engine::Vector3 KelvTouch::WorldPoint(engine::Vector2 screen) const {
    engine::Camera* cam = camSpace.Get();
    // A camera gone with its scene leaves the last world position in place.
    return cam ? cam->ScreenToWorldPoint({screen.x, screen.y, 0}) : pos;
}

void KelvTouch::UpdatePosition() {
    pos = WorldPoint(touch.position);
    screenPos = currentPos = engine::Vector3(touch.position.x, touch.position.y, 0);
    if (startPos == engine::Vector3::Zero()) return;  // the first update, inside the constructor
    if (!swipeTested && engine::Time::time() - startTime > 0.05f) {
        swipeTested = true;
        swipeDistance = engine::Vector2::Distance(startPos.XY(), pos.XY());
        if (swipeDistance >= swipeDistanceThreshold) {
            // The length is measured in world space from startPos, but the direction in screen
            // space from the last stored point to this one, pointing back towards the older.
            // prevPos must therefore be overwritten after this test.
            swipeDirection = (prevPos - currentPos).XY().Normalized();
            gesture = TouchGesture::Swipe;
        }
    }
    prevPos = currentPos;
}

}  // namespace game
