list(APPEND ENGINE_SOURCES
  engine/core/application.cpp
  engine/core/component.cpp
  engine/core/date_time.cpp
  engine/core/frame_loop.cpp
  engine/core/game_object.cpp
  engine/core/log.cpp
  engine/core/math.cpp
  engine/core/object.cpp
  engine/core/object_store.cpp
  engine/core/prefab.cpp
  engine/core/process_state.cpp
  engine/core/random.cpp
  engine/core/routine.cpp
  engine/core/scene_manager.cpp
  engine/core/time.cpp
  engine/core/transform.cpp
)
