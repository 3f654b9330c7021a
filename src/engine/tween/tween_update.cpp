#include "engine/tween/tween_update.h"

namespace engine {

void TweenUpdate() {}

}  // namespace engine
