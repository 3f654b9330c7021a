list(APPEND TEST_SOURCES
  world/visual/visual_helpers_test.cpp
)
