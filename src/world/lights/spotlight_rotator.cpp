/*
 * Swings an object's z angle along a sine wave around the angle read in Start.
 */
#include "world/lights/spotlight_rotator.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game {

void SpotlightRotator::Start() {
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
    image = GetComponent<engine::Image>();
    startingRotation = transform()->localEulerAngles().z;
}

void SpotlightRotator::Update() {
    time += engine::Time::deltaTime() * rotationSpeed;
    // The x and y angles are set to 0. At rotationSpeed 2 a full swing takes about 3.14 s.
    transform()->SetLocalEulerAngles({0, 0, startingRotation + std::sin(time) * rotationAmount});
}

}  // namespace game
