list(APPEND ENGINE_SOURCES
  engine/input/gesture_host.cpp
  engine/input/gesture_recognizer.cpp
  engine/input/gestures.cpp
  engine/input/input.cpp
  engine/input/synthetic_input.cpp
)
