list(APPEND ENGINE_SOURCES engine/tween/tween_update.cpp)
