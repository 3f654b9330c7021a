list(APPEND TEST_SOURCES
  engine/skeleton/animation_state_test.cpp
  engine/skeleton/animator_test.cpp
  engine/skeleton/skeleton_events_test.cpp
  engine/skeleton/skeleton_test.cpp
)
