#pragma once

namespace engine {

// Advances every tween, sequence and delayed call by the frame's time (scaled, or unscaled for
// those set to ignore the time scale; see tweens.h), running their callbacks, then frees the
// records of the ones that ended. The frame loop calls it once per frame, after the routines and
// before the late per-frame hooks. A call from inside a tween callback does nothing.
void TweenUpdate();

}  // namespace engine
