#pragma once

#include "engine/core/component.h"

namespace game {

// The intro scene's controller: it has nothing to do (the loader and the root do the work); it marks
// the scene for tools that look for it.
class IntroSceneController : public engine::Component {};

}  // namespace game
