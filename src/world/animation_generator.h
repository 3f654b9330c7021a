#pragma once

#include "engine/core/component.h"

namespace game {

// A marker component of the scenes; it does nothing.
class AnimationGenerator : public engine::Component {};

}  // namespace game
