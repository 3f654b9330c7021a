#pragma once

namespace engine {

// Advances every tween and delayed call by the frame's time. The frame loop calls it once per
// frame, after the routines and before the late per-frame hooks.
void TweenUpdate();

}  // namespace engine
