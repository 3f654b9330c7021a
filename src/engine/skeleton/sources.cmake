list(APPEND ENGINE_SOURCES
  engine/skeleton/animation_state.cpp
  engine/skeleton/animator.cpp
  engine/skeleton/skeleton.cpp
  engine/skeleton/skeleton_animation.cpp
  engine/skeleton/skeleton_data.cpp
)
