/*
 * Passes the frame's tween step to TweenPool, which does the work.
 */
#include "engine/tween/tween_update.h"

#include "engine/tween/tween_pool.h"

namespace engine {

void TweenUpdate() { detail::TweenPool::Update(); }

}  // namespace engine
