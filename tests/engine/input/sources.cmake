list(APPEND TEST_SOURCES
  engine/input/gesture_recognizer_test.cpp
  engine/input/input_test.cpp
)
