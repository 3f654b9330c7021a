#pragma once

#include <vector>

#include "engine/core/component.h"

namespace game {

// Moving room scenery (a ship going to and fro). It bounces between minX and maxX (local x) at
// currentSpeed local units per frame (not scaled by time), and while it is off screen it may draw
// a new speed from `speeds` once timeUntilSwitch has run out (the next wait is drawn from
// switchSpeedAfterTime), so nobody sees it change its mind. Facing: x scale negative while moving
// right, positive while moving left.
//
// Update: the countdown, the draw, the bounce, then the step. OnBecameVisible / OnBecameInvisible
// (from the visibility pass of a renderer on this object) clear and set canSwapDirection.
class ShipMover : public engine::Component {
public:
    float minX = 0;
    float maxX = 0;
    std::vector<float> switchSpeedAfterTime;
    std::vector<float> speeds;
    float timeUntilSwitch = 0;
    float currentSpeed = 0;
    bool canSwapDirection = true;

    void Update() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

private:
    void FixFacing();
};

}  // namespace game
