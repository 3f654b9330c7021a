list(APPEND TEST_SOURCES
  world/lights/lights_test.cpp
)
