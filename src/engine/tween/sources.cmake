list(APPEND ENGINE_SOURCES
  engine/tween/ease.cpp
  engine/tween/tween.cpp
  engine/tween/tween_pool.cpp
  engine/tween/tween_update.cpp
  engine/tween/tweens.cpp
)
