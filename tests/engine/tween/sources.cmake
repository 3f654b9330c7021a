list(APPEND TEST_SOURCES
  engine/tween/ease_test.cpp
  engine/tween/tween_sequence_test.cpp
  engine/tween/tweens_test.cpp
)
