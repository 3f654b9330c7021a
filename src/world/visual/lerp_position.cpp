/*
 * Scales a random end point by the shared pulse blend and writes it as the element's local
 * position. The delay state hands over to the random state, which picks a point at the start and
 * after each finished pulse.
 */
#include "world/visual/lerp_position.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "world/visual/lerp_state.h"

namespace game {

// Offsets are taken around zero: a 200 wide rectangle gives x from -100 to 100. Without bounds the
// rectangle is empty and the point is the origin.
void LerpPosition::PickEndPos() {
    const engine::RectTransform* b = bounds.Get();
    const engine::Rect r = b ? b->rect() : engine::Rect{};
    const float hw = r.width / 2;
    const float hh = r.height / 2;
    endPos = {engine::Random::Range(-hw, hw), engine::Random::Range(-hh, hh), 0};
}

void LerpPosition::StartRandomLerp() {
    PickEndPos();
    lerpTimer = defaultTimer;
    lerpCounter = 0;
    lerpState = LerpPositionState::Random;
}

void LerpPosition::StartWithDelay(float delay, LerpPositionState next) {
    delayTime = delay;
    delayTimer = 0;
    lerpState = LerpPositionState::Delay;
    nextLerpState = next;
}

void LerpPosition::StartDelayedLerp() {
    if (nextLerpState == LerpPositionState::Random) StartRandomLerp();
}

void LerpPosition::Update() {
    const float dt = engine::Time::deltaTime();
    switch (lerpState) {
        case LerpPositionState::Delay:
            delayTimer += dt;
            if (delayTimer >= delayTime && nextLerpState == LerpPositionState::Random) StartRandomLerp();
            break;
        case LerpPositionState::Random: {
            if (PulseStep::Ended(lerpCount, lerpCounter)) break;  // the position stays
            // The new point is picked when the timer has just gone back to its start value; with
            // the default -0.01 the blend is about 0.01, so the change of direction happens close
            // to the origin.
            if (PulseStep::Advance(lerpTimer, lerpCounter, dt, lerpSpeed, lerpDuration, pingPong, defaultTimer))
                PickEndPos();
            // Checked again because this step may have finished the last pulse; the freshly picked
            // point must not move the element then.
            if (PulseStep::Ended(lerpCount, lerpCounter)) break;
            if (engine::RectTransform* o = obj.Get()) o->SetLocalPosition(endPos * PulseStep::Blend(lerpTimer));
            break;
        }
        case LerpPositionState::Fixed:
            break;
    }
}

}  // namespace game
