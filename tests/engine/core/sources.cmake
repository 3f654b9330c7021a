list(APPEND TEST_SOURCES
  engine/core/frame_loop_test.cpp
  engine/core/math_test.cpp
  engine/core/object_test.cpp
  engine/core/printable_text_test.cpp
  engine/core/random_and_log_test.cpp
  engine/core/routine_test.cpp
  engine/core/scene_manager_test.cpp
)
