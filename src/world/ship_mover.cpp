/*
 * Moves scenery back and forth by a signed speed whose sign also decides the facing.
 */
#include "world/ship_mover.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game {
namespace {

// A uniformly drawn entry; an empty list leaves the value.
void Draw(const std::vector<float>& list, float& value) {
    if (!list.empty()) value = list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace

void ShipMover::Update() {
    if (timeUntilSwitch > 0) timeUntilSwitch -= engine::Time::deltaTime();
    // The countdown also runs while the ship is visible, so an expired wait leads to a draw on the
    // first Update after it leaves the screen.
    if (timeUntilSwitch <= 0 && canSwapDirection) {
        Draw(switchSpeedAfterTime, timeUntilSwitch);
        Draw(speeds, currentSpeed);
        FixFacing();
    }
    engine::Vector3 p = transform()->localPosition();
    // The sign test stops a ship beyond the limit from turning again on its way back: with maxX
    // 10, a step from 9 to 12 at speed 3 flips once and returns to 9.
    if ((p.x >= maxX && currentSpeed > 0) || (p.x <= minX && currentSpeed < 0)) {
        currentSpeed = -currentSpeed;
        FixFacing();
    }
    p.x += currentSpeed;
    transform()->SetLocalPosition(p);
}

void ShipMover::FixFacing() {
    engine::Vector3 s = transform()->localScale();
    // Taking the absolute value first makes repeated calls harmless, and a speed of 0 keeps the
    // last facing.
    if (currentSpeed > 0) s.x = -std::abs(s.x);
    if (currentSpeed < 0) s.x = std::abs(s.x);
    transform()->SetLocalScale(s);
}

void ShipMover::OnBecameVisible() { canSwapDirection = false; }
void ShipMover::OnBecameInvisible() { canSwapDirection = true; }

}  // namespace game
