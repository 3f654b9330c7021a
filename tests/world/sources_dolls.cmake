list(APPEND TEST_SOURCES
  world/doll_behaviour_test.cpp
)
