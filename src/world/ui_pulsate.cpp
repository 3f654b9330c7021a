/*
 * Sets all three scale axes outright from a sine wave, replacing whatever scale the object had.
 */
#include "world/ui_pulsate.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game {

void UIPulsate::Update() {
    const float s = 1 + amplitude * std::sin(frequency * engine::Time::time());
    transform()->SetLocalScale({s, s, s});
}

}  // namespace game
